#pragma once
// Starting the suite's dialogs by process name, and the three call-back slots the host fills.
//
// Register a dialog class once, before the main form exists, from a function the program calls
// (a static initialiser in a static library is dropped by the linker when nothing else uses
// its object file):
//     RegisterProcess<TDataSentakuBox>("BzDataSenkaku");
// The class is a QObject (a QDialog for a dialog) with a default constructor that implements
// ILaunchableProcess. Launch it with:
//     int result = LaunchProcess("BzDataSenkaku", 1, "SyoriType=1\rJyokenSet=0");
// Mode 1 is modal and appends "FormStyle=2"; any other mode appends "FormStyle=0". Once the
// launcher has handed over the parameters the object owns itself: it frees itself when it is
// closed (a QDialog: Qt::WA_DeleteOnClose), also when its Execute refuses to run.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace kerna {

// The interface every launchable dialog implements.
class ILaunchableProcess {
  public:
    virtual ~ILaunchableProcess() = default;
    // Not modal: shows the dialog and answers 1 at once. Modal: its modal result (1 = OK), or
    // -1 when it refuses to run (after its own message).
    virtual int Execute(bool modal) = 0;
    // The name=value lines, handed over before Execute.
    virtual void SetParams(const std::vector<std::string>& lines) = 0;
};

using ProcessFactory = std::function<std::unique_ptr<QObject>()>;

// Adds the pair unless the class is registered already (under any name).
void RegisterProcess(std::type_index processClass, const std::string& processName,
                     ProcessFactory factory);

template <typename Process>
void RegisterProcess(const std::string& processName) {
    RegisterProcess(typeid(Process), processName, [] { return std::make_unique<Process>(); });
}

// An instance of the class registered under the name (any case); empty when none is.
std::unique_ptr<QObject> CreateProcessObject(const std::string& processName);

// Starts the named process with the parameter text (lines separated by "\r", "\n" or "\r\n").
// -1 when the name is empty, a launch is under way, the name is unknown or its class has no
// launch interface (the last two after an error box); otherwise the process's Execute result.
int LaunchProcess(const std::string& processName, int mode, const std::string& paramText);

// The "FormStyle" value of a launch mode.
int FormStyleOfMode(int mode);

// The hourglass of a launch. The core keeps a flag; the window program installs one that shows
// the screen's busy cursor (shell/dialogs/LaunchCursorGui.h).
class LaunchCursor {
  public:
    virtual ~LaunchCursor() = default;
    virtual bool IsBusy() const = 0;
    virtual void SetBusy() = 0;
    virtual void Restore() = 0;
};

// Installs the process-wide cursor (nullptr: the core's flag); returns the previous one.
std::unique_ptr<LaunchCursor> SetLaunchCursor(std::unique_ptr<LaunchCursor> cursor);

// Holds the hourglass for a scope unless it was already held.
class BusyCursorGuard {
  public:
    BusyCursorGuard();
    ~BusyCursorGuard();
    BusyCursorGuard(const BusyCursorGuard&) = delete;
    BusyCursorGuard& operator=(const BusyCursorGuard&) = delete;
    bool Held() const { return held_; }

  private:
    bool held_ = false;
};

// The host's services to the shared dialogs: empty until the host fills them.
struct LaunchHooks {
    // (code, text) -> answer: questions about the host menu's other open processes.
    std::function<int(int code, const std::string& text)> MenuQueryHook;
    // (process name, mode, parameter text) -> result, as LaunchProcess.
    std::function<int(const std::string& processName, int mode, const std::string& paramText)>
        LaunchHook;
    // (host, data folder, silent) -> 1 sound, 0 damaged.
    std::function<int(const std::string& host, const std::string& dataDir, bool silent)> VerifyHook;
};

LaunchHooks& Hooks();

// The wizard's menu answer: no other process is ever open.
int NoOtherProcesses(int code, const std::string& text);

// The database module's verification call-back: the VerifyHook's answer, sound while the slot
// is empty.
bool RunVerifyHook(const std::string& host, const std::string& dataDir, bool silent);

}  // namespace kerna
