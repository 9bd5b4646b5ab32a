#pragma once
// How every catalogue operation runs: in the system database's transaction (started and
// committed here when none is open, rolled back when the operation fails), with a failure
// reported under "TDataSentakuListCtl." + the operation's name, or passed on when the caller
// asked not to be told.

#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::datalist {

template <typename Body>
bool Guarded(const char* operation, const char* message, bool report, Body&& body) {
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDEF);
    try {
        own.Start();
        body(dm);
        own.Commit();
        return true;
    } catch (const db::DbError& e) {
        own.Rollback();
        if (!report) throw;
        dm.ReportDbError(e, std::string("TDataSentakuListCtl.") + operation, message, false);
    } catch (const std::exception& e) {
        own.Rollback();
        if (!report) throw;
        db::ShowError(message, e.what());
    }
    return false;
}

}  // namespace kerna::datalist
