#pragma once
// The start-up of the wizard before its window is shown: the caller's hand-off, AppInfo.ini,
// the exporter and the installed version, then the environment and the database module.
// Each failure shows its message and tells the caller to end the program.

#include <memory>
#include <string>
#include <vector>

#include "taxdata/hj21.h"
#include "shell/AppInfo.h"
#include "shell/CommandLine.h"

namespace kerna {

// Result codes reported to a calling program.
enum ResultCodes { kResultWritten = 0, kResultCancelled = 1, kResultFailed = 2 };

struct StartupState {
    CallerHandOff HandOff;
    TAppInfoRec AppInfo;
    std::unique_ptr<THojinZeiDataExport> Exporter;
    int ResultCode = kResultFailed;
};

// Command line, AppInfo.ini, exporter, version check. False: a message was shown, end.
bool PrepareStartup(const std::vector<std::string>& args, StartupState& state);

// Environment and database module. False: a message was shown, end.
bool InitApplication(const StartupState& state);

// Releases the user database (when connected) and the logon (when logged on), reconnecting
// first where the connection was lost.
void CloseConnections(bool dataConnected, bool loggedOn);

// Posts the result to the calling program, if there is one.
void NotifyCaller(const StartupState& state);

}  // namespace kerna
