#include "shell/Environment.h"

#include <filesystem>

#include "common/IniFile.h"
#include "platform/KnownFolders.h"
#include "shell/ConnectionIni.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;
using platform::JoinPath;
using platform::NativeSeparators;

std::string ParentOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// Gives an empty string when the folder does not exist. Trailing slashes are cut, so "/tmp/"
// becomes "/tmp", but a lone "/" is kept.
std::string ExistingFolderOrEmpty(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return "";
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string FormatAppName(const std::string& format, const std::string& name) {
    std::string text = format;
    // Plain text replacement of the first %s, not printf formatting; a format without one is
    // returned unchanged.
    size_t pos = text.find("%s");
    if (pos != std::string::npos) text.replace(pos, 2, name);
    return text;
}

void DeriveFolders(const TAppInfoRec& info, AppEnvironment& env) {
    env.WindowsUserName = platform::UserName();
    env.ComputerName = platform::ComputerName();
    if (env.ComputerName.empty()) env.ComputerName = "PCNAME-ERROR";
    env.ProgramDir = ParentOf(platform::ExecutablePath());
    // The suite folder is one level above the program: with /opt/suite/bin/app, ProgramDir is
    // /opt/suite/bin, SuiteDir is /opt/suite and PrintDir is /opt/suite/print.
    env.SuiteDir = ParentOf(env.ProgramDir);
    env.PrintDir = JoinPath(env.SuiteDir, "print");
    env.HelpDir = JoinPath(env.SuiteDir, "help");
    env.SqlDir = JoinPath(env.SuiteDir, "sql");
    std::string common = platform::CommonAppDataDir();
    // The program folder stands in for a missing common data folder. Start-up fails only when both
    // are empty, because the ini, log, temp and data folders all hang off this one.
    if (common.empty()) common = env.ProgramDir;
    if (common.empty()) {
        throw StartupError(
            FormatAppName("アプリケーションの初期化に失敗しました。\r%"
                          "sを終了します。\rデータフォルダの取得に失敗しました。",
                          env.AppDisplayName));
    }
    const std::string home = NativeSeparators(info.HomeDir);
    env.DataRoot = JoinPath(common, home);
    env.IniDir = JoinPath(env.DataRoot, "ini");
    env.LogDir = JoinPath(env.DataRoot, "log");
    env.TempDir = JoinPath(env.DataRoot, "temp");
    env.UserTempDir = ExistingFolderOrEmpty(platform::TempDirFromEnvironment());
    env.SystemDir = platform::SystemDir();
    std::string documents = platform::UserDocumentsDir();
    if (documents.empty()) documents = env.ProgramDir;
    env.DocumentsDir = JoinPath(documents, home);
    env.LedgerWorkDir = JoinPath(env.UserTempDir, NativeSeparators(info.EChoboDataDir));
    env.SystemDbDir = JoinPath(env.DataRoot, "data");
}

void CreateMissingFolders(const AppEnvironment& env) {
    for (const std::string& folder : {env.IniDir, env.LogDir, env.TempDir, env.DocumentsDir}) {
        // Empty paths and bare drives name nothing that could be created.
        if (folder.empty() || platform::IsBareDrive(folder)) continue;
        std::error_code ec;
        // The error code is not looked at, so a folder that cannot be made does not stop start-up
        // at this step.
        fs::create_directories(folder, ec);
    }
}

void EnsureConnectionIni(AppEnvironment& env) {
    const std::string failure = FormatAppName(
        "アプリケーションの初期設定がおこなわれていないため\r%sを終了します。", env.AppDisplayName);
    auto create = [&] {
        try {
            if (!CreateDefaultConnectionIni(env)) throw StartupError(failure);
        } catch (const StartupError&) {
            throw;
        } catch (const std::exception&) {
            throw StartupError(failure);
        }
    };
    std::error_code ec;
    if (!fs::exists(env.ConnectionIniPath, ec)) create();
    // Only an empty section is made anew: re-creating the file for values that cannot be read
    // would also empty a valid [SERVER].
    if (!IniFile(env.ConnectionIniPath).SectionReadable("LOCAL")) {
        throw StartupError(
            "接続設定ファイル(" + env.ConnectionIniPath +
            ")の[LOCAL]に読み取れない文字があります。\r" +
            FormatAppName("ファイルを確認してください。\r%sを終了します。", env.AppDisplayName));
    }
    if (!ReadConnectionSection(env, 0)) {
        create();
        ReadConnectionSection(env, 0);
    }
}

}  // namespace

void SetupEnvironment(const TAppInfoRec& info, AppEnvironment& env) {
    env.AppDisplayName.clear();
    DeriveFolders(info, env);
    env.CurrentDataDir.clear();
    env.ServerHost = env.ComputerName;
    // The login must be in place before EnsureConnectionIni, which writes it into both sections of
    // a new file.
    env.DbUser = info.DefaultDbUser;
    env.DbPassword = info.DefaultDbPassword;
    // Creating the ini, log and temp folders also creates DataRoot above them, where the
    // connection ini is about to be written.
    CreateMissingFolders(env);
    env.ConnectionIniPath = JoinPath(env.DataRoot, info.AppName + ".ini");
    EnsureConnectionIni(env);
    // No connection mode has been chosen yet: stand-alone until the logon says otherwise.
    env.ServerHost.clear();
    // Overrides the flag just read from the LOCAL section; the folder and login read from it stay
    // in force.
    env.GoGlobal = false;
    env.ServerFlag = false;
    env.GroupId = 10000;
}

}  // namespace kerna
