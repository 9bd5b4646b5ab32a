#pragma once
// The process-wide application environment: folders, connection values, the chosen data and
// the logged-on operator. Filled by start-up and logon, read by every subsystem.
// All strings are UTF-8; folders are native paths without a trailing separator.

#include <cstdint>
#include <string>

namespace kerna {

struct AppEnvironment {
    std::string AppDisplayName;
    std::string WindowsUserName;
    std::string ComputerName;
    std::string ProgramDir;
    std::string SuiteDir;
    std::string PrintDir, HelpDir, SqlDir;
    std::string DataRoot;
    std::string IniDir, LogDir, TempDir;
    std::string UserTempDir;
    std::string SystemDir;
    std::string DocumentsDir;
    std::string LedgerWorkDir;
    std::string SystemDbDir;
    std::string CurrentDataDir;
    std::string CurrentDataListPath;
    // The data place of the last data selection (server installations; 0 the standard place).
    int CurrentDataPlace = 0;
    std::string ServerHost;
    std::string DbUser, DbPassword;
    bool GoGlobal = false;
    bool GroupMode = false;
    bool ServerFlag = false;
    int GroupId = 0;
    int ConnectionMode = 0;  // 0 stand-alone, 1 client/server
    std::string ConnectionIniPath;
    int64_t OperatorKey = 0;
    int OperatorCode = 0;
    std::string OperatorName;
    int JobLevel = 0;
    int OemKind = 0;
    // The colours of the data lists in the data-selection dialogs (0x00BBGGRR), set for the
    // partner edition; the standard edition keeps the system's colours.
    bool EditionListColours = false;
    uint32_t ListBackColor = 0, ListSelectColor = 0, ListFontColor = 0;
    std::string ServerTempPath;
    // Set by the last verification that found the user database damaged; storing shared data
    // back is refused while it is set.
    bool DataDamaged = false;

    // Copied from AppInfo.ini by ApplyAppInfo.
    std::string Since, OptionURL, CompanyName, CompanyURL;
    bool OptionsHidden = false;
    std::string AppName, AppTitle, HomeDir, ShareDir, ServerDir, ServerTempDir;
    // The registry keys of the installed product, whose versions name the data versions.
    std::string RegKey, ZaimuRegKey;
    std::string DataDefFile, DataFile, DataBackupFile, DataInitFile, DataIniFile;
    int DataListCnt = 120;
    std::string EChoboDataDir, SuitochoDataDir, SuitochoBackupFile;
    // Version text of the opened data, for error logs.
    std::string DataVersion;
};

// The one environment of this process.
AppEnvironment& Env();

}  // namespace kerna
