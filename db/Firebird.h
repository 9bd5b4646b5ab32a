#pragma once
// Small RAII types over the Firebird OO API: an attachment (Database), a transaction with its
// parameter set, a statement with ":NAME" parameters and a forward-only result (Query), and
// the validation service. Strings are UTF-8 here and Shift_JIS on the wire; every failure is
// raised as DbError carrying the Firebird status code and SQL code.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "common/Currency.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace kerna::db {

// A Firebird error: the status vector's first code, its SQL code and the client's full text.
class DbError : public std::runtime_error {
  public:
    DbError(const std::string& message, int64_t statusCode, int sqlCode)
        : std::runtime_error(message), statusCode_(statusCode), sqlCode_(sqlCode) {}

    int64_t StatusCode() const { return statusCode_; }
    int SqlCode() const { return sqlCode_; }
    // True for the codes a lost or unreachable server connection produces.
    bool IsNetworkError() const;

  private:
    int64_t statusCode_;
    int sqlCode_;
};

constexpr int64_t kIscNetworkError = 335544721;
constexpr int64_t kIscBugCheck = 335544333;
constexpr int64_t kIscIoError = 335544344;
constexpr int64_t kIscBadDpbContent = 335544325;

class Transaction;
class Query;

// One attachment. Name and "key=value" parameters are set before Connect, as on a form
// component; Disconnect rolls back its open transactions and drops its statements.
// Transactions and queries register here and may outlive it (a query kept by a caller after
// the database module has gone): its destructor detaches them, and they then refuse to run.
class Database {
  public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void SetDatabaseName(const std::string& name) { name_ = name; }
    const std::string& DatabaseName() const { return name_; }
    // Recognised keys: "user_name", "password", "lc_ctype", and "config" (configuration lines
    // for this attachment, such as "Providers=Remote,Loopback").
    void AddParam(const std::string& keyValue) { params_.push_back(keyValue); }
    void ClearParams() { params_.clear(); }
    const std::vector<std::string>& Params() const { return params_; }

    void Connect();
    void Disconnect();
    bool Connected() const { return attachment_ != nullptr; }
    // New with every connect, so that what was read on one connection is not taken for what
    // another would read.
    uint64_t ConnectionId() const { return connectionId_; }
    // Deletes the connected database's file; the attachment ends with it.
    void DropDatabase();
    // Drops a possibly dead attachment and everything on it, ignoring every error.
    void ForceClose();

    Firebird::IAttachment* Handle() const { return attachment_; }

  private:
    friend class Transaction;
    friend class Query;
    std::string Param(const std::string& key) const;
    void DropDependents(bool rollback);
    void DetachDependents();

    std::string name_;
    std::vector<std::string> params_;
    Firebird::IAttachment* attachment_ = nullptr;
    uint64_t connectionId_ = 0;
    std::vector<Transaction*> transactions_;
    std::vector<Query*> queries_;
};

// How a transaction sees other transactions' work: read committed (newest committed record
// versions), a snapshot ("concurrency"), or a snapshot with table stability ("consistency").
enum class Isolation { ReadCommitted, Snapshot, SnapshotTableStability };
// What a transaction does on a lock conflict: fail at once, or wait for the other to end.
enum class LockResolution { NoWait, Wait };
enum class AccessMode { ReadWrite, ReadOnly };

struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    LockResolution lockResolution = LockResolution::NoWait;
    AccessMode access = AccessMode::ReadWrite;
};

// The sets the program uses. Read committed always takes the newest record version.
inline constexpr TransactionOptions kReadCommitted{};
inline constexpr TransactionOptions kReadOnlyCommitted{
    Isolation::ReadCommitted, LockResolution::NoWait, AccessMode::ReadOnly};
inline constexpr TransactionOptions kSnapshot{Isolation::Snapshot, LockResolution::NoWait};
inline constexpr TransactionOptions kSnapshotWaiting{Isolation::Snapshot, LockResolution::Wait};
inline constexpr TransactionOptions kTableStability{Isolation::SnapshotTableStability,
                                                    LockResolution::Wait};

// A transaction of one database with its options. Its queries are detached when it ends
// before them.
class Transaction {
  public:
    Transaction(Database& db, TransactionOptions options);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void StartTransaction();
    // Starts with the transaction's options but for reading only: unlike a read-write start,
    // it does not write the database header.
    void StartReadOnly();
    void Commit();
    void Rollback();
    bool InTransaction() const { return transaction_ != nullptr; }

    // Raises when the database has already gone.
    Database& Db() const;
    Firebird::ITransaction* Handle() const { return transaction_; }

  private:
    friend class Database;
    void Start(const TransactionOptions& options);
    void Drop(bool rollback);
    void CloseQueries();
    void DetachQueries();

    Database* db_;
    TransactionOptions options_;
    Firebird::ITransaction* transaction_ = nullptr;
};

// A statement with ":NAME" parameters (rewritten to "?" at prepare; one name may stand at
// several places) and a forward-only result read from the fetch buffer on demand.
// Parameter values survive Close and reconnection; the statement is prepared again as needed.
// Once its database or transaction has gone, running it raises std::logic_error.
class Query {
  public:
    Query(Database& db, Transaction& tr, const std::string& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void SetSQL(const std::string& sql);
    const std::string& SQL() const { return sql_; }

    void SetString(const std::string& name, const std::string& utf8);
    void SetInteger(const std::string& name, int32_t value);
    void SetInt64(const std::string& name, int64_t value);
    void SetCurrency(const std::string& name, Currency value);
    void SetDouble(const std::string& name, double value);
    void SetDate(const std::string& name, std::chrono::year_month_day value);
    // A value the run's database log must not write (the operator's password).
    void SetSecretString(const std::string& name, const std::string& utf8);
    void SetNull(const std::string& name);
    void SetBlob(const std::string& name, const std::string& bytes);
    void ClearParams() {
        values_.clear();
        secrets_.clear();
    }

    // Runs the statement; an EXECUTE PROCEDURE's outputs are then readable as fields.
    void ExecSQL();
    // Opens the cursor; call Next() for the first row.
    void Open();
    // Moves to the next row; false at the end.
    bool Next();
    void Close();
    bool Active() const { return cursor_ != nullptr; }

    int FieldCount() const;
    // Index of a column by its name or alias (case-insensitive); throws when unknown.
    int FieldIndex(const std::string& name) const;
    std::string FieldName(int index) const;

    bool IsNull(int index) const;
    std::string AsString(int index) const;
    int32_t AsInteger(int index) const;
    int64_t AsInt64(int index) const;
    Currency AsCurrency(int index) const;
    double AsDouble(int index) const;
    std::chrono::year_month_day AsDate(int index) const;
    std::string AsBlob(int index) const;

    bool IsNull(const std::string& name) const { return IsNull(FieldIndex(name)); }
    std::string AsString(const std::string& name) const { return AsString(FieldIndex(name)); }
    int32_t AsInteger(const std::string& name) const { return AsInteger(FieldIndex(name)); }
    int64_t AsInt64(const std::string& name) const { return AsInt64(FieldIndex(name)); }
    Currency AsCurrency(const std::string& name) const { return AsCurrency(FieldIndex(name)); }
    double AsDouble(const std::string& name) const { return AsDouble(FieldIndex(name)); }
    std::chrono::year_month_day AsDate(const std::string& name) const {
        return AsDate(FieldIndex(name));
    }
    std::string AsBlob(const std::string& name) const { return AsBlob(FieldIndex(name)); }

  private:
    friend class Database;
    friend class Transaction;
    struct BlobBytes {
        std::string bytes;
    };
    using Value = std::variant<std::monostate, std::string, int32_t, int64_t, Currency, double,
                               std::chrono::year_month_day, BlobBytes>;
    struct Column {
        std::string name;
        unsigned type, subType, charSet, length, offset, nullOffset;
        int scale;
    };

    void Prepare();
    void Drop();
    void Detach();
    std::vector<unsigned char> BuildInput(Firebird::IMessageMetadata*& meta);
    void DescribeOutput();
    void SetValue(const std::string& name, Value value);
    std::vector<std::string> LoggedValues() const;
    const Column& Col(int index) const;
    const unsigned char* Data(int index) const;
    int64_t ScaledInt(int index, int* scale) const;
    std::string ReadBlob(int index) const;

    // Null once the database or the transaction has gone.
    Database* db_;
    Transaction* tr_;
    std::string sql_;
    std::string rewritten_;
    std::vector<std::string> paramNames_;
    std::map<std::string, Value> values_;
    std::set<std::string> secrets_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    std::vector<Column> columns_;
    std::map<std::string, int> columnIndex_;
    std::vector<unsigned char> row_;
    bool hasRow_ = false;
};

// Rewrites ":NAME" parameters to "?" outside literals, quoted names and comments; returns
// the names in order of appearance (upper-cased).
std::string RewriteNamedParams(const std::string& sql, std::vector<std::string>& names);

// Full validation of a database file through the services manager, ignoring checksum
// errors. service is "service_mgr" (local) or "host:service_mgr"; onLine receives each line
// of the service's output (UTF-8). Raises DbError.
void ValidateDatabaseFile(const std::string& service, const std::string& user,
                          const std::string& password, const std::string& databaseFile,
                          const std::function<void(const std::string&)>& onLine);

}  // namespace kerna::db
