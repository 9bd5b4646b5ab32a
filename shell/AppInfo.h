#pragma once
// The accounting application's application-information file (AppInfo.ini) and its copy into
// the application environment.

#include <string>

#include "common/AppEnvironment.h"
#include "export/ComDataExp.h"

namespace kerna {

// The accounting application's built-in database login.
inline constexpr const char* kBuiltInDbUser = "BELDA";
inline constexpr const char* kBuiltInDbPassword = "vorlin";

struct TAppInfoRec {
    // [Application]
    std::string OEM, Since, RegKey, VerTest, OptionURL;
    int VerMajorDiff = 0, VerMinorDiff = 0, VerRevDiff = 0, OptionBlind = 0, SuitochoBlind = 0;
    // [Company]
    std::string CompanyName, ZipCode, Addr, TEL, FAX, Mail, URL;
    // [Zaimu]
    std::string AppName, AppTitle, AppTitle_CL, ZaimuRegKey, HomeDir, ShareDir, ServerDir,
        ServerTempDir, DataDefFile, DataFile, DataBackupFile, DataInitFile, DataIniFile;
    int DataListCnt = 120;
    // [EChobo]
    std::string EChoboAppTitle, EChoboDataDir, EChoboWriteDirFmt;
    // [Suitocho]
    std::string SuitochoAppTitle, SuitochoRegKey, SuitochoDataDir, SuitochoDataBackupFile;
    // [Menu]
    std::string DataCon, DataCon01, DataCon02, DataCon03;
    // [Database]: the default login of the accounting databases, used until the connection
    // ini names one; the built-in login when the file names none.
    std::string DefaultDbUser, DefaultDbPassword;
};

enum AppInfoResult {
    kAppInfoRead = 1,
    kAppInfoMissing = 0,
    kAppInfoNoOem = -1,
    kAppInfoError = -10
};

// Reads the file at path into rec. Returns one of AppInfoResult.
int ReadAppInfo(const std::string& path, TAppInfoRec& rec);

// The start-up message for a ReadAppInfo result below 1.
std::string AppInfoFailureMessage(int result);

// The registry keys and home folder of the accounting application, for the export frame.
ProductLocation ProductLocationOf(const TAppInfoRec& rec);

// Copies the values the environment keeps and sets the edition.
void ApplyAppInfo(const TAppInfoRec& rec, AppEnvironment& env);

}  // namespace kerna
