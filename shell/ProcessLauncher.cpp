#include "shell/ProcessLauncher.h"

#include "common/MessageService.h"
#include "common/TextCase.h"

namespace kerna {
namespace {

const char* const kNoInterface =
    "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した"
    "可能性があります。";

// The class decides whether an entry is a duplicate; the name serves the lookup.
struct ProcessEntry {
    std::type_index processClass;
    std::string processName;
    ProcessFactory factory;
};

std::vector<ProcessEntry>& Registry() {
    static std::vector<ProcessEntry> registry;
    return registry;
}

// Without a window the hourglass is only the launch's own mark.
class FlagCursor : public LaunchCursor {
  public:
    bool IsBusy() const override { return busy_; }
    void SetBusy() override { busy_ = true; }
    void Restore() override { busy_ = false; }

  private:
    bool busy_ = false;
};

std::unique_ptr<LaunchCursor>& CurrentCursor() {
    static std::unique_ptr<LaunchCursor> cursor = std::make_unique<FlagCursor>();
    return cursor;
}

// The lines of a parameter text, split as a string list takes a text: at "\r\n", "\r" or "\n",
// without a last empty line.
std::vector<std::string> ParamLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // Takes "\r\n" as one break: "A=1\r\nB=2" gives two lines, whereas "A=1\r\rB=2" gives
        // three, the middle one empty.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void RegisterProcess(std::type_index processClass, const std::string& processName,
                     ProcessFactory factory) {
    for (const ProcessEntry& entry : Registry()) {
        if (entry.processClass == processClass) return;
    }
    Registry().push_back({processClass, processName, std::move(factory)});
}

std::unique_ptr<QObject> CreateProcessObject(const std::string& processName) {
    const std::string wanted = UpperAscii(processName);
    // Registration compares classes and not names, so two classes may share a name; the one
    // registered first is then created.
    for (const ProcessEntry& entry : Registry()) {
        if (UpperAscii(entry.processName) == wanted) return entry.factory();
    }
    return nullptr;
}

int FormStyleOfMode(int mode) {
    return mode == 1 ? 2 : 0;
}

int LaunchProcess(const std::string& processName, int mode, const std::string& paramText) {
    if (processName.empty()) return -1;
    BusyCursorGuard cursor;
    if (!cursor.Held()) return -1;
    std::unique_ptr<QObject> object = CreateProcessObject(processName);
    auto* process = dynamic_cast<ILaunchableProcess*>(object.get());
    if (!process) {
        ShowMessage(MsgKind::Error, kNoInterface);
        return -1;
    }
    // From here the dialog frees itself when it is closed.
    static_cast<void>(object.release());
    std::vector<std::string> lines = ParamLines(paramText);
    lines.push_back("FormStyle=" + std::to_string(FormStyleOfMode(mode)));
    process->SetParams(lines);
    return process->Execute(mode == 1);
}

std::unique_ptr<LaunchCursor> SetLaunchCursor(std::unique_ptr<LaunchCursor> cursor) {
    if (!cursor) cursor = std::make_unique<FlagCursor>();
    // After the swap the parameter holds the previous cursor. Change cursors only while no guard
    // holds one, as a guard restores whichever cursor is current when it ends.
    CurrentCursor().swap(cursor);
    return cursor;
}

BusyCursorGuard::BusyCursorGuard() {
    // held_ stays false here, so this guard's destructor leaves the outer holder's hourglass
    // alone.
    if (CurrentCursor()->IsBusy()) return;
    CurrentCursor()->SetBusy();
    held_ = true;
}

BusyCursorGuard::~BusyCursorGuard() {
    if (held_) CurrentCursor()->Restore();
}

LaunchHooks& Hooks() {
    static LaunchHooks hooks;
    return hooks;
}

int NoOtherProcesses(int, const std::string&) {
    return 0;
}

bool RunVerifyHook(const std::string& host, const std::string& dataDir, bool silent) {
    const auto& verify = Hooks().VerifyHook;
    // An answer other than 0 counts as sound.
    return !verify || verify(host, dataDir, silent) != 0;
}

}  // namespace kerna
