#pragma once
// A stop asked of the program by SIGINT, SIGTERM or SIGHUP (a desktop's log-out, a terminal
// closed). The database client library answers these signals with a shutdown of every connection
// of the process, which breaks a run in the middle (the data left marked in use, a fatal network
// message, at worst a crash in the engine), or, when its shutdown thread has ended, with nothing
// at all. The program takes the signals on a thread of its own: every other thread keeps them
// blocked, so no call of ours or of the engine is interrupted by one (the embedded engine retries
// a file status call as long as errno says EINTR, without looking at the call's result: a stale
// EINTR made a detach spin for good, holding the lock folder's init lock that every embedded
// process of the machine waits on). That thread notes the stop and cancels the statement the
// watched attachments are running, so the run fails through its own error road and releases what
// it holds; at its next step the run asks StopAsked() or ThrowIfStopAsked(). The client's signal
// shutdown, should it ever be asked, is refused.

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

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread (and so in every thread it starts
// later), starts the thread that takes them and cancels, and refuses the client's signal
// shutdown. Once, on the main thread, before any other thread is started and before the first
// database call.
void InstallRunSignals();

// Asks the stop as a signal would (the display lost is answered like SIGHUP); the first stop
// asked stays the one reported.
void AskStop(int signal);

// The signal that asked for the stop (SIGINT, SIGTERM or SIGHUP); 0 while none has.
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
