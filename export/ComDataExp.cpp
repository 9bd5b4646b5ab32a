#include "export/ComDataExp.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/IniFile.h"
#include "common/TextCase.h"
#include "platform/KnownFolders.h"
#include "platform/RegistryStore.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// The section of "Kerna.ini" that belongs to the corporate-tax target kind "HJ".
constexpr const char* kLinkageSection = "HOJINZEI";

std::string CommonFolder(const std::string& exeDir, const std::string& homeDir) {
    std::string common = platform::CommonAppDataDir();
    // Without a common application-data folder, the product's home folder is looked for beside the
    // executable.
    if (common.empty()) common = exeDir;
    return platform::JoinPath(common, platform::NativeSeparators(homeDir));
}

std::string FolderErrorReason(const std::error_code& error) {
    if (error == std::errc::file_exists || error == std::errc::not_a_directory) {
        return "同じ名前のファイルがあります。";
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "フォルダを作成する権限がありません。";
    }
    if (error == std::errc::read_only_file_system) return "書き込みできないドライブです。";
    if (error == std::errc::no_space_on_device) return "ディスクの空き容量が足りません。";
    return "システムエラー " + std::to_string(error.value()) + "。";
}

// The settings folder with its missing parents; one that cannot be made stops the start-up
// with its reason in the system's words.
void MakeIniFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("連動設定ファイルのフォルダ(" + folder +
                                 ")を作成できませんでした。\r" + FolderErrorReason(error));
    }
}

}  // namespace

std::string ReadProductInfo(const std::string& registryPath, const std::string& appRegKey,
                            const std::string& zaimuRegKey, int generation,
                            const std::string& valueName) {
    platform::RegistryStore registry(registryPath);
    if (!registry.KeyExists(appRegKey)) return "";
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%.2d", generation);
    const std::string wanted = LowerAscii(zaimuRegKey) + suffix;
    const std::vector<std::string> subKeys = registry.SubKeys(appRegKey);
    // Walks backwards so that the last listed match wins. With zaimuRegKey "Abc" and generation 10
    // the wanted text is "abc10", which also matches inside a longer name such as "XAbc10_2".
    for (auto it = subKeys.rbegin(); it != subKeys.rend(); ++it) {
        if (LowerAscii(*it).find(wanted) != std::string::npos) {
            // The first match ends the search even when it lacks the value; earlier subkeys are
            // not tried.
            return registry.ReadString(appRegKey + "\\" + *it, valueName).value_or("");
        }
    }
    return "";
}

TComDataExport::TComDataExport(int functionId, const std::string& exportFileName,
                               const ProductLocation& product, const std::string& registryPath) {
    const std::string runningExe = platform::ExecutablePath();
    ExeName = UpperAscii(fs::path(runningExe).filename().string());
    ExeDir = fs::path(runningExe).parent_path().string();
    ExeDrive = platform::DriveOf(ExeDir);
    CommonDir = CommonFolder(ExeDir, product.HomeDir);
    IniDir = platform::JoinPath(CommonDir, "ini");
    if (!platform::IsBareDrive(IniDir)) MakeIniFolder(IniDir);
    ProgramName = ReadProductInfo(registryPath, product.RegKey, product.ZaimuRegKey, 10, "Product");
    ProgramVer = ReadProductInfo(registryPath, product.RegKey, product.ZaimuRegKey, 10, "Version");
    Caption = "法人税のケルナ（平成21年度版 以降） from " + ProgramName;
    TargetName = "法人税のケルナ";
    TargetKind = "HJ";
    StartFunctionId = functionId;
    GyoumuPrefix = "HJ21";
    FunctionId = functionId != 0 ? functionId : 3;
    ConnectedProgramVer = "10.0.0";
    RequiredVersion = "10.0.0";
    ExportFileName = exportFileName;
    ReadLinkageIni();
}

std::string TComDataExport::LinkageIniPath() const {
    return platform::JoinPath(IniDir, "Kerna.ini");
}

void TComDataExport::ReadLinkageIni() {
    IniFile ini(LinkageIniPath());
    const std::string section = kLinkageSection;
    IniData = ini.ReadString(section, "DATA");
    KomonsakiName = ini.ReadString(section, "KOMONSAKI");
    if (StartFunctionId == 0) ExportFileName = ini.ReadString(section, "EXPORTFILE");
}

void TComDataExport::WriteLinkageIni() {
    std::vector<std::pair<std::string, std::string>> values{{"DATA", IniData},
                                                            {"KOMONSAKI", KomonsakiName}};
    if (StartFunctionId == 0) values.emplace_back("EXPORTFILE", ExportFileName);
    IniFile(LinkageIniPath()).WriteStrings(kLinkageSection, values);
}

}  // namespace kerna
