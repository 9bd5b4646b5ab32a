#pragma once
// The start-up of the wizard before its window is shown: the caller's hand-off, AppInfo.ini,
// the exporter and the installed version, then the environment and the database module.
// Each failure shows its message and tells the caller to end the program.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/AppInfo.h"
#include "shell/CommandLine.h"

namespace kerna {

class TComDataExport;

// How a run ended, as reported to a calling program and as the exit code of kerna-export.
enum class RunResult { Written = 0, Cancelled = 1, Failed = 2 };

inline int RunResultNumber(RunResult result) {
    return static_cast<int>(result);
}

struct StartupState {
    StartupState();
    ~StartupState();
    CallerHandOff HandOff;
    TAppInfoRec AppInfo;
    std::unique_ptr<TComDataExport> Exporter;
    RunResult ResultCode = RunResult::Failed;
};

// Makes the program's exporter once the hand-off and AppInfo.ini are read; the program gives
// it, so start-up knows the export frame only.
using ExporterFactory = std::function<std::unique_ptr<TComDataExport>(const CallerHandOff& handOff,
                                                                      const TAppInfoRec& info)>;

// Command line, AppInfo.ini, exporter, version check. False: a message was shown, end.
bool PrepareStartup(const std::vector<std::string>& args, StartupState& state,
                    const ExporterFactory& makeExporter);

// Environment and database module. False: a message was shown, end.
bool InitApplication(const StartupState& state);

// Releases the user database (when connected) and the logon (when logged on), reconnecting
// first where the connection was lost. A logged-on close deletes the logon record, then runs
// storeShared (the shared data stored back, on a connected system database), then disconnects.
void CloseConnections(bool dataConnected, bool loggedOn,
                      const std::function<void()>& storeShared = {});

// Frees the exporter, writing "Kerna.ini" back first. A
// failure to write it is logged and returned as the text to report (empty when written or when
// there was no exporter).
std::string FreeExporter(StartupState& state);

// Posts the result to the calling program, if there is one.
void NotifyCaller(const StartupState& state);

}  // namespace kerna
