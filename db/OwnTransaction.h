#pragma once
// A transaction an operation starts only when it is not active yet. The operation then
// commits or rolls back only what it started; a transaction its caller owns stays open.
// Like a lock guard, what was started and not committed is rolled back when the guard goes
// out of scope, whichever way the operation leaves.

#include <exception>
#include <type_traits>

#include "db/Firebird.h"

namespace kerna::db {

// Rolls back whatever is active, never raising: it runs while another error is handled, which
// is the one to report.
inline void RollbackQuietly(Transaction& transaction) noexcept {
    try {
        if (transaction.InTransaction()) transaction.Rollback();
    } catch (...) {
        // The transaction dies with the error that led here.
    }
}

class OwnTransaction {
  public:
    explicit OwnTransaction(Transaction& transaction) : transaction_(transaction) {}
    ~OwnTransaction() { Rollback(); }
    OwnTransaction(const OwnTransaction&) = delete;
    OwnTransaction& operator=(const OwnTransaction&) = delete;

    void Start(AccessMode access = AccessMode::ReadWrite) {
        if (transaction_.InTransaction()) return;
        if (access == AccessMode::ReadOnly)
            transaction_.StartReadOnly();
        else
            transaction_.StartTransaction();
        started_ = true;
    }
    void Commit() {
        if (started_ && transaction_.InTransaction()) transaction_.Commit();
        started_ = false;
    }
    // Never raises: it runs while another error is being handled.
    void Rollback() noexcept {
        if (started_) RollbackQuietly(transaction_);
        started_ = false;
    }
    // Commits what was started without raising, for the failure path of an operation whose
    // algorithm keeps what it wrote even when it fails.
    void CommitQuietly() noexcept {
        try {
            Commit();
        } catch (...) {
            Rollback();
        }
    }

  private:
    Transaction& transaction_;
    bool started_ = false;
};

// Runs the reads of one step in one transaction, which the operations inside then share instead
// of each starting and committing its own: every start of a read-write transaction writes the
// database header synchronously. Steps that read settings may write their defaults on a data's
// first run and so take the read-write default; access ReadOnly only where nothing inside ever
// writes. When the transaction cannot start, each operation starts its own and reports the
// failure its own way.
template <typename Work>
auto InOneTransaction(Transaction& transaction, Work&& work,
                      AccessMode access = AccessMode::ReadWrite) {
    OwnTransaction own(transaction);
    try {
        own.Start(access);
    } catch (const std::exception&) {
        // Told by the first operation that needs the database.
    }
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        own.CommitQuietly();
    } else {
        auto result = work();
        own.CommitQuietly();
        return result;
    }
}

}  // namespace kerna::db
