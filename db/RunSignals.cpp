#include "db/RunSignals.h"

#include <ibase.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include "db/TDM.h"

namespace kerna::db {
namespace {

std::atomic<int> stopSignal{0};
std::atomic<bool> shutdownRefused{false};
// The client's handles of the watched attachments (0: none). A handle of an attachment that has
// gone no longer resolves, so a late cancel cannot reach freed memory.
std::atomic<isc_db_handle> watchedDef{0};
std::atomic<isc_db_handle> watchedDat{0};
// A shutdown callback's answers: 0 lets the shutdown go on, anything else refuses it.
constexpr int kShutdownGoesOn = 0;
constexpr int kShutdownRefused = 1;

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

void Cancel(const std::atomic<isc_db_handle>& watched) {
    isc_db_handle handle = watched.load();
    if (handle == 0) return;
    ISC_STATUS_ARRAY status;
    // The engine must not see a stale errno (see the header).
    errno = 0;
    // Nothing running answers isc_nothing_to_cancel: the run notices the stop at its next step.
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

void CancelWatched() {
    Cancel(watchedDat);
    Cancel(watchedDef);
}

// The only thread that has the stop signals unblocked; it takes them synchronously, so nothing
// runs in signal context. The client's own shutdown thread cannot be relied on for the cancel:
// with Firebird 3.0.11 that thread had already ended in about two processes of three.
void TakeSignals(const sigset_t signals) {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) continue;
        AskStop(signal);
    }
}

// The client calls this on its shutdown thread (when that thread lives): not in signal context.
// Refused, the client keeps every connection and waits for the next signal.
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
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "SIGTERM";
    }
}

}  // namespace

RunStopped::RunStopped(int signal)
    : std::runtime_error("中断の指示(" + SignalName(signal) + ")を受けました。") {}

void InstallRunSignals() {
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(TakeSignals, signals).detach();
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr);
}

void AskStop(int signal) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal);
    CancelWatched();
}

int StopSignal() {
    if (const int signal = stopSignal.load(); signal != 0) return signal;
    // Should the client's thread see a signal (one sent to a thread of ours by its id), its
    // shutdown was refused and the stop stands.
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
