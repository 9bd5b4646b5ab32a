#include "db/RunSignals.h"

#include <ibase.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include "db/TDM.h"

namespace kerna::db {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
std::atomic<bool> shutdownRefused{false};
// The client's handles of the watched attachments (0: none). A handle of an attachment that has
// gone no longer resolves, so a late cancel cannot reach freed memory.
std::atomic<isc_db_handle> watchedDef{0};
std::atomic<isc_db_handle> watchedDat{0};
// Posted by the signal handler (sem_post is safe there), waited on by the canceller.
sem_t signalled;
// A shutdown callback's answers: 0 lets the shutdown go on, anything else refuses it.
constexpr int kShutdownGoesOn = 0;
constexpr int kShutdownRefused = 1;

// Installed before the client's own handler, which keeps it in its chain and calls it too; alone
// it covers a signal that comes before the first database call.
void NoteSignal(int signal) {
    if (stopSignal == 0) stopSignal = signal;
    sem_post(&signalled);
}

void Cancel(const std::atomic<isc_db_handle>& watched) {
    isc_db_handle handle = watched.load();
    if (handle == 0) return;
    ISC_STATUS_ARRAY status;
    // Nothing running answers isc_nothing_to_cancel: the run notices the stop at its next step.
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

// The cancel runs on a thread of ours, woken by the handler. The client's own shutdown thread
// cannot be relied on for it: with Firebird 3.0.11 that thread had already ended in about two
// processes of three (the signal then reached no one and the run went on to its end).
void CancelOnSignal() {
    for (;;) {
        while (sem_wait(&signalled) != 0 && errno == EINTR) {
        }
        Cancel(watchedDat);
        Cancel(watchedDef);
    }
}

// The client calls this on its shutdown thread (when that thread lives), which its signal
// handler wakes: not in signal context. Refused, the client keeps every connection and waits
// for the next signal.
int RefuseSignalShutdown(const int reason, const int, void*) {
    if (reason != fb_shutrsn_signal) return kShutdownGoesOn;
    shutdownRefused = true;
    return kShutdownRefused;
}

isc_db_handle HandleOf(const Database& db) {
    if (!db.Connected()) return 0;
    isc_db_handle handle = 0;
    ISC_STATUS_ARRAY status;
    if (fb_get_database_handle(status, &handle, db.Handle()) != 0) return 0;
    return handle;
}

std::string SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

}  // namespace

RunStopped::RunStopped(int signal)
    : std::runtime_error("中断の指示(" + SignalName(signal) + ")を受けました。") {}

void InstallRunSignals() {
    sem_init(&signalled, 0, 0);
    std::thread(CancelOnSignal).detach();
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr);
}

int StopSignal() {
    if (stopSignal != 0) return stopSignal;
    // The client's thread may refuse the shutdown before our handler, later in the same
    // chain, has noted the signal.
    return shutdownRefused ? SIGTERM : 0;
}

bool StopAsked() {
    return StopSignal() != 0;
}

void ThrowIfStopAsked() {
    if (StopAsked()) throw RunStopped(StopSignal());
}

int StoppedExitCode() {
    return 128 + StopSignal();
}

void WatchAttachments() {
    TDM& dm = DM();
    watchedDef = HandleOf(dm.IBDatabaseDEF);
    watchedDat = HandleOf(dm.IBDatabaseDAT);
}

}  // namespace kerna::db
