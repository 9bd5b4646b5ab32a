#include "db/ErrorBoundary.h"

#include "db/TDM.h"

namespace kerna::db {

void ReportFailure(const std::exception& error, const Failure& failure) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&error)) {
        DM().ReportDbError(*dbError, failure.location, failure.message, failure.reconnect);
        return;
    }
    if (DMCreated() && DM().InFatalState()) return;
    if (failure.message.empty()) {
        ShowError(error.what(), {});
    } else {
        ShowError(failure.message, error.what());
    }
}

bool PassedOn(const std::exception& error, PassOn passOn) {
    const auto* dbError = dynamic_cast<const DbError*>(&error);
    switch (passOn) {
        case PassOn::Nothing:
            return false;
        case PassOn::LostConnection:
            return dbError != nullptr && dbError->IsNetworkError();
        case PassOn::Everything:
            return true;
        case PassOn::AllButDatabaseErrors:
            return dbError == nullptr;
    }
    return false;
}

}  // namespace kerna::db
