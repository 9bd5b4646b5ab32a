#include "shell/AppInfo.h"

#include <filesystem>
#include <fstream>

#include "common/IniFile.h"

namespace kerna {
namespace {

// Runs before the other readers because ReadAppInfo judges the file by the OEM value read here.
// Numbers that are absent fall back to 0.
void ReadApplication(const IniFile& ini, TAppInfoRec& rec) {
    const std::string s = "Application";
    rec.OEM = ini.ReadString(s, "OEM");
    rec.Since = ini.ReadString(s, "Since");
    rec.RegKey = ini.ReadString(s, "RegKey");
    rec.VerMajorDiff = ini.ReadInteger(s, "VerMajorDiff", 0);
    rec.VerMinorDiff = ini.ReadInteger(s, "VerMinorDiff", 0);
    rec.VerRevDiff = ini.ReadInteger(s, "VerRevDiff", 0);
    rec.VerTest = ini.ReadString(s, "VerTest");
    rec.OptionBlind = ini.ReadInteger(s, "OptionBlind", 0);
    rec.OptionURL = ini.ReadString(s, "OptionURL");
    rec.SuitochoBlind = ini.ReadInteger(s, "SuitochoBlind", 0);
}

void ReadCompany(const IniFile& ini, TAppInfoRec& rec) {
    const std::string s = "Company";
    rec.CompanyName = ini.ReadString(s, "Name");
    rec.ZipCode = ini.ReadString(s, "ZipCode");
    rec.Addr = ini.ReadString(s, "Addr");
    rec.TEL = ini.ReadString(s, "TEL");
    rec.FAX = ini.ReadString(s, "FAX");
    rec.Mail = ini.ReadString(s, "Mail");
    rec.URL = ini.ReadString(s, "URL");
}

void ReadZaimu(const IniFile& ini, TAppInfoRec& rec) {
    const std::string s = "Zaimu";
    rec.AppName = ini.ReadString(s, "AppName");
    rec.AppTitle = ini.ReadString(s, "AppTitle");
    rec.AppTitle_CL = ini.ReadString(s, "AppTitle_CL");
    rec.ZaimuRegKey = ini.ReadString(s, "RegKey");
    rec.HomeDir = ini.ReadString(s, "HomeDir");
    rec.ShareDir = ini.ReadString(s, "ShareDir");
    rec.ServerDir = ini.ReadString(s, "ServerDir");
    rec.ServerTempDir = ini.ReadString(s, "ServerTempDir");
    rec.DataDefFile = ini.ReadString(s, "DataDefFile");
    rec.DataFile = ini.ReadString(s, "DataFile");
    rec.DataBackupFile = ini.ReadString(s, "DataBackupFile");
    rec.DataInitFile = ini.ReadString(s, "DataInitFile");
    rec.DataIniFile = ini.ReadString(s, "DataIniFile");
    // The fallback equals the record's own initial value, so a record has 120 here whether the key
    // is absent or the section was not read. Change both together.
    rec.DataListCnt = ini.ReadInteger(s, "DataListCnt", 120);
}

// A file without [Database] (the file as the application installs it) gets the built-in login:
// an empty one would go into a new connection ini.
std::string ValueOr(const std::string& value, const char* builtIn) {
    return value.empty() ? builtIn : value;
}

void ReadOthers(const IniFile& ini, TAppInfoRec& rec) {
    rec.EChoboAppTitle = ini.ReadString("EChobo", "AppTitle");
    rec.EChoboDataDir = ini.ReadString("EChobo", "DataDir");
    rec.EChoboWriteDirFmt = ini.ReadString("EChobo", "WriteDirFmt");
    rec.SuitochoAppTitle = ini.ReadString("Suitocho", "AppTitle");
    rec.SuitochoRegKey = ini.ReadString("Suitocho", "RegKey");
    rec.SuitochoDataDir = ini.ReadString("Suitocho", "DataDir");
    rec.SuitochoDataBackupFile = ini.ReadString("Suitocho", "DataBackupFile");
    rec.DataCon = ini.ReadString("Menu", "DataCon");
    rec.DataCon01 = ini.ReadString("Menu", "DataCon01");
    rec.DataCon02 = ini.ReadString("Menu", "DataCon02");
    rec.DataCon03 = ini.ReadString("Menu", "DataCon03");
    rec.DefaultDbUser = ValueOr(ini.ReadString("Database", "DefaultUser"), kBuiltInDbUser);
    rec.DefaultDbPassword =
        ValueOr(ini.ReadString("Database", "DefaultPassword"), kBuiltInDbPassword);
}

// Opening a stream does not prove that its content can be read, so one byte is fetched as well. An
// empty file fails that read but sets the end-of-file flag, and so still counts as readable.
bool Readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char c;
    return in.good() && (in.read(&c, 1) || in.eof());
}

}  // namespace

// Rules out a bad path before parsing, so that a missing file and an unreadable one give different
// results. The record is complete only when kAppInfoRead is returned; after an exception it keeps
// whatever had been read by then.
int ReadAppInfo(const std::string& path, TAppInfoRec& rec) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // Something that exists without being a regular file, such as a folder, is an error rather
        // than a missing file. The error_code overloads report failures without throwing, which
        // matters because these calls stand outside the try block.
        return std::filesystem::exists(path, ec) ? kAppInfoError : kAppInfoMissing;
    }
    if (!Readable(path)) return kAppInfoError;
    try {
        IniFile ini(path);
        ReadApplication(ini, rec);
        if (rec.OEM.empty()) {
            // The other [Application] values are already in the record at this point. Resetting it
            // gives the caller plain defaults instead of a half-filled record.
            rec = TAppInfoRec{};
            return kAppInfoNoOem;
        }
        ReadCompany(ini, rec);
        ReadZaimu(ini, rec);
        ReadOthers(ini, rec);
    } catch (const std::exception&) {
        return kAppInfoError;
    }
    return kAppInfoRead;
}

std::string AppInfoFailureMessage(int result) {
    if (result == kAppInfoMissing) {
        return "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\r"
               "アプリケーションを強制終了します。";
    }
    if (result == kAppInfoNoOem) {
        return "アプリケーションの設定ファイル(AppInfo.ini)の値を参照できませんでした。\r"
               "アプリケーションを強制終了します。";
    }
    // Every result other than the two tested above ends here, so callers should ask for a text
    // only after a failure.
    return "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\r"
           "アプリケーションを強制終了します。";
}

void ApplyAppInfo(const TAppInfoRec& rec, AppEnvironment& env) {
    env.OemKind = rec.OEM == "PartnerData" ? 1 : 0;
    env.EditionListColours = env.OemKind == 1;
    if (env.EditionListColours) {
        env.ListBackColor = 0xF2FFEE;
        env.ListSelectColor = 0xD6FFC8;
        env.ListFontColor = 0x008000;
    }
    env.Since = rec.Since;
    env.RegKey = rec.RegKey;
    env.ZaimuRegKey = rec.ZaimuRegKey;
    env.OptionsHidden = rec.OptionBlind == 1;
    env.OptionURL = rec.OptionURL;
    env.CompanyName = rec.CompanyName;
    env.CompanyURL = rec.URL;
    env.AppName = rec.AppName;
    env.AppTitle = rec.AppTitle;
    env.HomeDir = rec.HomeDir;
    env.ShareDir = rec.ShareDir;
    env.ServerDir = rec.ServerDir;
    env.ServerTempDir = rec.ServerTempDir;
    env.DataDefFile = rec.DataDefFile;
    env.DataFile = rec.DataFile;
    env.DataBackupFile = rec.DataBackupFile;
    env.DataInitFile = rec.DataInitFile;
    env.DataIniFile = rec.DataIniFile;
    env.DataListCnt = rec.DataListCnt;
    env.EChoboDataDir = rec.EChoboDataDir;
    env.SuitochoDataDir = rec.SuitochoDataDir;
    env.SuitochoBackupFile = rec.SuitochoDataBackupFile;
}

ProductLocation ProductLocationOf(const TAppInfoRec& rec) {
    // The values are matched by position and all three are strings, so a swapped pair would still
    // compile.
    return {rec.RegKey, rec.ZaimuRegKey, rec.HomeDir};
}

}  // namespace kerna
