#pragma once
// The error boundary of an operation that touches a database. The operation runs inside it;
// when it fails, the transaction the boundary started is rolled back (never raising), the error
// is logged and shown under the operation's location and message, and the operation gives its
// neutral result. Every operation tells its failure the same way through it.

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "db/Firebird.h"
#include "db/OwnTransaction.h"

namespace kerna::db {

// The failures the operation's caller handles itself: passed on untold, after the rollback.
enum class PassOn {
    Nothing,
    LostConnection,
    Everything,
    // Only the database's errors are the operation's to tell.
    AllButDatabaseErrors,
};

// How an operation's failure is told.
struct Failure {
    // The location is logged with a database error, e.g. "TDM.fnGetSysDef". The message is shown
    // above the error's detail; empty, a database error is only logged and any other error is
    // shown by its own text. With reconnect, a lost connection is re-established after the
    // report.
    Failure(std::string location, std::string message = {}, bool reconnect = false,
            PassOn passOn = PassOn::Nothing)
        : location(std::move(location)),
          message(std::move(message)),
          reconnect(reconnect),
          passOn(passOn) {}

    std::string location;
    std::string message;
    bool reconnect;
    PassOn passOn;
};

// Tells a failure as every operation does: a database error logged and shown (the connection
// re-established when asked), any other error shown; nothing once the application is ending.
void ReportFailure(const std::exception& error, const Failure& failure);

// Whether the caller handles the error itself.
bool PassedOn(const std::exception& error, PassOn passOn);

// Runs the operation; on failure reports it and gives the neutral result.
template <typename Result, typename Body>
Result Guarded(const Failure& failure, Result neutral, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        if (PassedOn(error, failure.passOn)) throw;
        ReportFailure(error, failure);
    }
    return neutral;
}

// The same for an operation without a result: true when it ran through.
template <typename Body>
bool Guarded(const Failure& failure, Body&& body) {
    return Guarded(failure, false, [&] {
        std::forward<Body>(body)();
        return true;
    });
}

// Runs the operation in the transaction, started and committed here unless its caller has one
// open; on failure what was started here is rolled back before the report.
template <typename Result, typename Body>
Result GuardedIn(Transaction& transaction, const Failure& failure, Result neutral, Body&& body) {
    OwnTransaction own(transaction);
    try {
        own.Start();
        Result result = std::forward<Body>(body)();
        own.Commit();
        return result;
    } catch (const std::exception& error) {
        own.Rollback();
        if (PassedOn(error, failure.passOn)) throw;
        ReportFailure(error, failure);
    }
    return neutral;
}

// The same for an operation without a result: true when it ran through.
template <typename Body>
bool GuardedIn(Transaction& transaction, const Failure& failure, Body&& body) {
    return GuardedIn(transaction, failure, false, [&] {
        std::forward<Body>(body)();
        return true;
    });
}

}  // namespace kerna::db
