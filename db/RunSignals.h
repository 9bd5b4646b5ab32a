#pragma once
// A stop asked of the program by SIGINT or SIGTERM. The database client library answers these
// signals with a shutdown of every connection of the process, which breaks a run in the middle
// (the data left marked in use, a fatal network message, at worst a crash in the engine), or,
// when its shutdown thread has ended, with nothing at all. The program refuses that shutdown,
// notes the stop and cancels the statement its watched attachments are running, so the run
// fails through its own error road and releases what it holds; at its next step the run asks
// StopAsked() or ThrowIfStopAsked().

#include <stdexcept>
#include <string>

namespace kerna::db {

// The line the program ends with after a stop.
inline constexpr const char* kStoppedText = "処理を中断しました。";

// Thrown at a step of the run once a stop was asked.
class RunStopped : public std::runtime_error {
  public:
    explicit RunStopped(int signal);
};

// Installs the program's own SIGINT/SIGTERM handler, the thread that cancels on a signal, and
// the refusal of the client's signal shutdown. Once, on the main thread, before the first
// database call.
void InstallRunSignals();

// The signal that asked for the stop (SIGINT or SIGTERM); 0 while none has.
int StopSignal();
bool StopAsked();
// Throws RunStopped when a stop was asked.
void ThrowIfStopAsked();
// The process's exit code after a stop: 128 + the signal, as a shell reports a process the
// signal ended.
int StoppedExitCode();

// Makes the database module's current attachments (the module must exist) those a stop
// cancels. On the thread that connects them, at a moment they do not change; a watched
// attachment that has since gone is skipped safely.
void WatchAttachments();

}  // namespace kerna::db
