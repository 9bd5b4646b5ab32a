#pragma once
// How every catalogue operation runs: in the system database's transaction (started and
// committed here when none is open, rolled back when the operation fails), with a failure
// reported under "TDataSentakuListCtl." + the operation's name, or passed on when the caller
// asked not to be told.

#include <string>

#include "db/ErrorBoundary.h"
#include "db/TDM.h"

namespace kerna::datalist {

template <typename Body>
bool Guarded(const char* operation, const char* message, bool report, Body&& body) {
    db::TDM& dm = db::DM();
    const db::Failure failure(std::string("TDataSentakuListCtl.") + operation, message, false,
                              report ? db::PassOn::Nothing : db::PassOn::Everything);
    return db::GuardedIn(dm.IBTransactionDEF, failure, [&] { body(dm); });
}

}  // namespace kerna::datalist
