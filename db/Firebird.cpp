#include "db/Firebird.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/Sjis.h"
#include "common/TextCase.h"
#include "db/SqlLog.h"

namespace kerna::db {

using namespace Firebird;

namespace {

// Character set ids as the column metadata gives them; AsString passes the bytes of these two sets
// through without conversion.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
// The most bytes moved in one blob call; longer blobs travel in several pieces.
constexpr unsigned kSegment = 32 * 1024;

IMaster* Master() {
    // Fetched on first use and kept for the life of the process; the utility and provider
    // interfaces come from it in the same way.
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* Util() {
    static IUtil* util = Master()->getUtilInterface();
    return util;
}

IProvider* Provider() {
    static IProvider* provider = Master()->getDispatcher();
    return provider;
}

// The client's own text is ASCII, but it quotes names and values in the connection's set.
std::string ClientText(const std::string& bytes) {
    try {
        return Cp932ToUtf8(bytes);
    } catch (const EncodingError&) {
        // Bytes that are not valid CP932 are passed on raw, so that reporting an error does not
        // fail with an encoding error of its own.
        return bytes;
    }
}

DbError ToDbError(IStatus* status) {
    const intptr_t* vector = status->getErrors();
    // The vector starts with a tag and its value; when the tag is isc_arg_gds the value is the
    // primary error code. Otherwise the code is 0.
    int64_t code = vector[0] == isc_arg_gds ? vector[1] : 0;
    int sqlCode = static_cast<int>(isc_sqlcode(vector));
    char text[4096];
    Util()->formatStatus(text, sizeof text, status);
    return DbError(ClientText(text), code, sqlCode);
}

// One status object per call sequence; Check raises the recorded error as DbError.
// Made before every call into the client. It clears errno as well: the embedded engine retries a
// file status call for as long as errno reads EINTR, without looking at the call's result, so an
// EINTR left over from an interrupted call of this thread (an event loop's poll that a signal
// broke, then retried) made the next detach spin for good while it held the lock folder's init
// lock, which every embedded process of the machine then waited on.
class Status {
  public:
    Status() : status_(Master()->getStatus()), wrapper_(status_) { errno = 0; }
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    // Lets call sites write &status where the client's calls expect a pointer to the wrapper.
    CheckStatusWrapper* operator&() { return &wrapper_; }
    // Looks at the error state alone, so a warning does not count as a failure.
    bool Failed() const { return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0; }
    void Check() {
        if (Failed()) throw ToDbError(&wrapper_);
    }

  private:
    IStatus* status_;
    CheckStatusWrapper wrapper_;
};

// Owns an interface without a reference count, such as a parameter block builder, and disposes of
// it on every way out of the scope, including a raised DbError.
template <typename T>
class Disposer {
  public:
    explicit Disposer(T* object) : object_(object) {}
    ~Disposer() {
        if (object_) object_->dispose();
    }
    Disposer(const Disposer&) = delete;
    Disposer& operator=(const Disposer&) = delete;
    T* operator->() const { return object_; }

  private:
    T* object_;
};

template <typename T>
class Releaser {
  public:
    explicit Releaser(T* object = nullptr) : object_(object) {}
    ~Releaser() {
        if (object_) object_->release();
    }
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;
    T* operator->() const { return object_; }
    T* get() const { return object_; }
    // Hands the object to the caller, who releases it.
    T* Take() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

  private:
    T* object_;
};

bool IsNameStart(char c) {
    // The cast matters because bytes of UTF-8 text can be negative as char, which isalpha must not
    // be given.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// n may be at most 18, since 10^19 no longer fits 64 bits; 0 or less gives 1.
int64_t Pow10(int n) {
    int64_t result = 1;
    while (n-- > 0) result *= 10;
    return result;
}

// Divides by 10^digits, halves away from zero.
int64_t DivRound(int64_t value, int digits) {
    int64_t divisor = Pow10(digits);
    int64_t quotient = value / divisor;
    int64_t rest = value % divisor;
    // With two digits, -12345 leaves rest -45 and stays -123, while -12350 leaves -50 and becomes
    // -124. The remainder has the sign of the value, hence the abs.
    if (2 * std::abs(rest) >= divisor) quotient += value < 0 ? -1 : 1;
    return quotient;
}

// Writes value times 10^scale without going through a double: 12345 with scale -2 becomes
// "123.45", 12300 becomes "123".
std::string ScaledText(int64_t value, int scale) {
    if (scale >= 0) return std::to_string(value * Pow10(scale));
    int64_t divisor = Pow10(-scale);
    std::string fraction = std::to_string(std::abs(value % divisor));
    // Restores the leading zeros lost in the number: 1005 with scale -3 has remainder 5, padded to
    // "005", giving "1.005".
    fraction.insert(0, static_cast<size_t>(-scale) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string whole = std::to_string(std::abs(value / divisor));
    // The sign is taken from the whole value, because -50 with scale -2 has the whole part 0 and
    // would otherwise read "0.5".
    std::string sign = value < 0 ? "-" : "";
    return fraction.empty() ? sign + whole : sign + whole + "." + fraction;
}

std::string DoubleText(double value) {
    char text[64];
    // Without a format to_chars writes the shortest text that reads back as the same double,
    // independent of the locale.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Strips spaces and tabs at both ends; a text of nothing else becomes empty.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string TwoDigits(unsigned value) {
    char text[8];
    // The remainder keeps the result at two characters whatever the input.
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

std::string DateText(const std::chrono::year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::chrono::year_month_day DecodeDate(ISC_DATE date) {
    unsigned year = 0, month = 0, day = 0;
    Util()->decodeDate(date, &year, &month, &day);
    return std::chrono::year_month_day{std::chrono::year(static_cast<int>(year)),
                                       std::chrono::month(month), std::chrono::day(day)};
}

std::string TimeText(ISC_TIME time) {
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    Util()->decodeTime(time, &hours, &minutes, &seconds, &fractions);
    // Fractions of a second are dropped.
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

// The parameter block's tags of a set of options.
std::vector<unsigned char> TpbTags(const TransactionOptions& options) {
    std::vector<unsigned char> tags;
    tags.push_back(options.access == AccessMode::ReadOnly ? isc_tpb_read : isc_tpb_write);
    switch (options.isolation) {
        case Isolation::ReadCommitted:
            tags.push_back(isc_tpb_read_committed);
            // A reader gets the latest committed version of a row instead of being stopped by
            // another transaction's uncommitted change.
            tags.push_back(isc_tpb_rec_version);
            break;
        case Isolation::Snapshot:
            // Concurrency is Firebird's snapshot: the transaction keeps seeing the data as
            // committed when it started.
            tags.push_back(isc_tpb_concurrency);
            break;
        case Isolation::SnapshotTableStability:
            // Consistency works with table locks, so it can hold up other writers for as long as
            // the transaction lasts.
            tags.push_back(isc_tpb_consistency);
            break;
    }
    // On a lock conflict, wait holds the statement until the other transaction ends, while nowait
    // returns an error at once.
    tags.push_back(options.lockResolution == LockResolution::Wait ? isc_tpb_wait : isc_tpb_nowait);
    return tags;
}

// The options as the log writes them, one name a tag.
std::string TpbNames(const std::vector<unsigned char>& tags) {
    std::string names;
    for (const unsigned char tag : tags) {
        if (!names.empty()) names += ',';
        switch (tag) {
            case isc_tpb_read:
                names += "read";
                break;
            case isc_tpb_write:
                names += "write";
                break;
            case isc_tpb_read_committed:
                names += "read_committed";
                break;
            case isc_tpb_rec_version:
                names += "rec_version";
                break;
            case isc_tpb_concurrency:
                names += "concurrency";
                break;
            case isc_tpb_consistency:
                names += "consistency";
                break;
            case isc_tpb_wait:
                names += "wait";
                break;
            default:
                names += "nowait";
                break;
        }
    }
    return names;
}

// Ends a handle's life in the log, if there is one.
void LogEvent(const char* verb, const void* handle) {
    if (SqlLog* log = SqlLog::Active()) log->Event(verb, handle);
}

}  // namespace

// ---- DbError

bool DbError::IsNetworkError() const {
    // TDM::ReportDbError uses the answer to choose between showing a message and re-establishing
    // the connection.
    switch (statusCode_) {
        case kIscNetworkError:  // network error
        case 335544648:         // connection lost
        case 335544722:         // failed to establish a connection
        case 335544726:         // read error
        case 335544727:         // write error
        case 335544741:         // connection lost to database
        case 335544856:         // connection shut down
            return true;
        default:
            return false;
    }
}

// ---- Database

Database::~Database() {
    // Disconnect raises when the detach fails, and an exception must not leave a destructor, so
    // ForceClose takes over.
    try {
        Disconnect();
    } catch (...) {
        ForceClose();
    }
    DetachDependents();
}

// Whatever still refers to this database forgets it, so nothing reaches back after it has gone.
void Database::DetachDependents() {
    for (Query* query : queries_) query->Detach();
    // With db_ null, a transaction that outlives the database returns at once from its destructor
    // instead of removing itself from a list that is gone. Detach does the same for queries.
    for (Transaction* transaction : transactions_) transaction->db_ = nullptr;
    queries_.clear();
    transactions_.clear();
}

// Searches the "key=value" entries; case is ignored in the key and kept in the value. The first
// match wins, and a missing key reads the same as an empty value.
std::string Database::Param(const std::string& key) const {
    std::string prefix = LowerAscii(key) + "=";
    for (const std::string& p : params_) {
        if (LowerAscii(p.substr(0, prefix.size())) == prefix) return p.substr(prefix.size());
    }
    return {};
}

void Database::Connect() {
    if (attachment_) return;
    Status status;
    Disposer<IXpbBuilder> dpb(Util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
    status.Check();
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    std::string user = Param("user_name");
    std::string password = Param("password");
    std::string charset = Param("lc_ctype");
    if (!user.empty()) dpb->insertString(&status, isc_dpb_user_name, user.c_str());
    if (!password.empty()) dpb->insertString(&status, isc_dpb_password, password.c_str());
    if (!charset.empty()) dpb->insertString(&status, isc_dpb_lc_ctype, charset.c_str());
    std::string config = Param("config");
    if (!config.empty()) dpb->insertString(&status, isc_dpb_config, config.c_str());
    status.Check();
    IAttachment* attachment = Provider()->attachDatabase(
        &status, name_.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    status.Check();
    attachment_ = attachment;
    if (SqlLog* log = SqlLog::Active()) log->Attach(attachment, name_, params_);
    static std::atomic<uint64_t> connections{0};
    connectionId_ = ++connections;
}

void Database::DropDependents(bool rollback) {
    // Queries go before transactions, so that cursors and statements are released while their
    // transaction still exists. Both stay registered and can be used again after a new Connect.
    for (Query* query : queries_) query->Drop();
    for (Transaction* transaction : transactions_) transaction->Drop(rollback);
}

void Database::Disconnect() {
    if (!attachment_) return;
    DropDependents(true);
    LogEvent("detach", attachment_);
    Status status;
    attachment_->detach(&status);
    if (status.Failed()) {
        attachment_->release();
        attachment_ = nullptr;
        status.Check();
    }
    attachment_ = nullptr;
}

void Database::DropDatabase() {
    if (!attachment_) throw std::logic_error("database is not connected");
    DropDependents(true);
    LogEvent("drop", attachment_);
    Status status;
    attachment_->dropDatabase(&status);
    status.Check();
    attachment_ = nullptr;
}

void Database::ForceClose() {
    if (!attachment_) return;
    DropDependents(false);
    LogEvent("detach", attachment_);
    Status status;
    attachment_->detach(&status);
    if (status.Failed()) attachment_->release();
    attachment_ = nullptr;
}

// ---- Transaction

Transaction::Transaction(Database& db, TransactionOptions options) : db_(&db), options_(options) {
    // Registering lets the database end this transaction when it closes.
    db_->transactions_.push_back(this);
}

Transaction::~Transaction() {
    // A null db_ means the database went first and has already dropped this transaction.
    if (!db_) return;
    // The queries let go of their statements before the rollback, and uncommitted work is undone.
    DetachQueries();
    Drop(true);
    std::erase(db_->transactions_, this);
}

Database& Transaction::Db() const {
    if (!db_) throw std::logic_error("the transaction's database no longer exists");
    return *db_;
}

void Transaction::StartTransaction() {
    Start(options_);
}

void Transaction::StartReadOnly() {
    TransactionOptions options = options_;
    options.access = AccessMode::ReadOnly;
    Start(options);
}

void Transaction::Start(const TransactionOptions& options) {
    if (transaction_) throw std::logic_error("transaction is already active");
    Database& db = Db();
    if (!db.Connected()) throw std::logic_error("database is not connected");
    Status status;
    Disposer<IXpbBuilder> tpb(Util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0));
    status.Check();
    const std::vector<unsigned char> tags = TpbTags(options);
    for (const unsigned char tag : tags) tpb->insertTag(&status, tag);
    status.Check();
    ITransaction* transaction = db.attachment_->startTransaction(
        &status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    status.Check();
    transaction_ = transaction;
    if (SqlLog* log = SqlLog::Active()) log->Start(transaction, db.attachment_, TpbNames(tags));
}

// Ending the transaction ends its cursors.
void Transaction::CloseQueries() {
    if (!db_) return;
    for (Query* query : db_->queries_) {
        // Close ends the cursor but keeps the prepared statement, so the query can be opened again
        // in the next transaction without preparing. Queries of other transactions are not
        // touched.
        if (query->tr_ == this) query->Close();
    }
}

// The queries on this transaction stay registered with the database but can no longer run.
void Transaction::DetachQueries() {
    for (Query* query : db_->queries_) {
        if (query->tr_ == this) {
            query->Drop();
            // From here on Prepare raises for this query, so it cannot reach a transaction that is
            // gone.
            query->tr_ = nullptr;
        }
    }
}

void Transaction::Commit() {
    if (!transaction_) throw std::logic_error("transaction is not active");
    CloseQueries();
    LogEvent("commit", transaction_);
    Status status;
    transaction_->commit(&status);
    status.Check();
    transaction_ = nullptr;
}

void Transaction::Rollback() {
    if (!transaction_) throw std::logic_error("transaction is not active");
    CloseQueries();
    LogEvent("rollback", transaction_);
    Status status;
    transaction_->rollback(&status);
    if (status.Failed()) transaction_->release();
    transaction_ = nullptr;
    status.Check();
}

void Transaction::Drop(bool rollback) {
    if (!transaction_) return;
    LogEvent(rollback ? "rollback" : "release", transaction_);
    Status status;
    if (rollback) transaction_->rollback(&status);
    if (!rollback || status.Failed()) transaction_->release();
    transaction_ = nullptr;
}

// ---- Named parameters

std::string RewriteNamedParams(const std::string& sql, std::vector<std::string>& names) {
    // names receives one entry per marker in order of appearance. "A = :x OR B = :x" becomes "A =
    // ? OR B = ?" with the names X, X, so that BuildInput can match parameters by position.
    names.clear();
    std::string out;
    out.reserve(sql.size());
    size_t i = 0;
    // Copies up to and including the end mark, or the rest of the text when the mark is missing.
    auto copyUntil = [&](const std::string& end) {
        size_t stop = sql.find(end, i);
        stop = stop == std::string::npos ? sql.size() : stop + end.size();
        out.append(sql, i, stop - i);
        i = stop;
    };
    while (i < sql.size()) {
        char c = sql[i];
        // Quoted text is copied whole, so the colon in '12:30' starts no parameter. A doubled
        // quote ends one literal and starts the next at once, which yields the same text.
        if (c == '\'' || c == '"') {
            out += c;
            ++i;
            copyUntil(std::string(1, c));
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // Comments are copied unread too, so neither a colon nor a quote inside them has an
            // effect.
            copyUntil("\n");
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            out += "/*";
            i += 2;
            copyUntil("*/");
        } else if (c == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            // A colon counts as a marker when a letter or underscore follows; any other colon is
            // copied as it is.
            size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            names.push_back(UpperAscii(sql.substr(i + 1, end - i - 1)));
            out += '?';
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ---- Query

Query::Query(Database& db, Transaction& tr, const std::string& sql) : db_(&db), tr_(&tr) {
    // Registered so that the database and its transactions can close this query when they end.
    db_->queries_.push_back(this);
    if (!sql.empty()) SetSQL(sql);
}

Query::~Query() {
    // Drop works without the database; db_ is null when the database has gone and its list with
    // it.
    Drop();
    if (db_) std::erase(db_->queries_, this);
}

// Called by the database as it goes; its statement and cursor went with its attachment.
void Query::Detach() {
    Drop();
    db_ = nullptr;
    tr_ = nullptr;
}

void Query::SetSQL(const std::string& sql) {
    Drop();
    sql_ = sql;
    rewritten_ = RewriteNamedParams(sql, paramNames_);
    values_.clear();
    secrets_.clear();
}

void Query::SetValue(const std::string& name, Value value) {
    std::string key = UpperAscii(name);
    secrets_.erase(key);
    values_[std::move(key)] = std::move(value);
}

// The parameter values in the statement's order as the log writes them: a type letter and
// the value (strings and blobs in hex), "n" for null; a secret only as "secret".
std::vector<std::string> Query::LoggedValues() const {
    std::vector<std::string> logged;
    for (const std::string& name : paramNames_) {
        auto it = values_.find(name);
        if (secrets_.contains(name)) {
            logged.emplace_back("secret");
            continue;
        }
        if (it == values_.end()) {
            logged.emplace_back("n");
            continue;
        }
        logged.push_back(std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return "n";
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return "s:" + SqlLog::Hex(v);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    return "i:" + std::to_string(v);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return "l:" + std::to_string(v);
                } else if constexpr (std::is_same_v<T, Currency>) {
                    return "c:" + std::to_string(v.Raw());
                } else if constexpr (std::is_same_v<T, double>) {
                    return "f:" + DoubleText(v);
                } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
                    return "t:" + DateText(v);
                } else {
                    return "b:" + SqlLog::Hex(v.bytes);
                }
            },
            it->second));
    }
    return logged;
}

void Query::SetString(const std::string& name, const std::string& utf8) {
    SetValue(name, Utf8ToCp932(utf8));
}
void Query::SetInteger(const std::string& name, int32_t value) {
    SetValue(name, value);
}
void Query::SetInt64(const std::string& name, int64_t value) {
    SetValue(name, value);
}
void Query::SetCurrency(const std::string& name, Currency value) {
    SetValue(name, value);
}
void Query::SetDouble(const std::string& name, double value) {
    SetValue(name, value);
}
void Query::SetDate(const std::string& name, std::chrono::year_month_day value) {
    SetValue(name, value);
}
void Query::SetSecretString(const std::string& name, const std::string& utf8) {
    SetValue(name, Utf8ToCp932(utf8));
    secrets_.insert(UpperAscii(name));
}
void Query::SetNull(const std::string& name) {
    SetValue(name, std::monostate{});
}
void Query::SetBlob(const std::string& name, const std::string& bytes) {
    SetValue(name, BlobBytes{bytes});
}

void Query::Prepare() {
    if (!db_ || !tr_) {
        throw std::logic_error("the query's database or transaction no longer exists");
    }
    if (statement_) return;
    if (!db_->Connected()) throw std::logic_error("database is not connected");
    if (!tr_->InTransaction()) throw std::logic_error("transaction is not active");
    Status status;
    std::string text = Utf8ToCp932(rewritten_);
    IStatement* statement =
        db_->attachment_->prepare(&status, tr_->Handle(), static_cast<unsigned>(text.size()),
                                  text.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    status.Check();
    statement_ = statement;
    if (SqlLog* log = SqlLog::Active())
        log->Prepare(statement, db_->attachment_, tr_->Handle(), text);
    outMeta_ = statement_->getOutputMetadata(&status);
    status.Check();
    DescribeOutput();
}

void Query::DescribeOutput() {
    Status status;
    unsigned count = outMeta_->getCount(&status);
    columns_.clear();
    columnIndex_.clear();
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = outMeta_->getAlias(&status, i);
        // The lowest bit of a type says that the column may be null; clearing it turns 449 into
        // 448 (SQL_VARYING), the value the switches compare with.
        c.type = outMeta_->getType(&status, i) & ~1u;
        c.subType = static_cast<unsigned>(outMeta_->getSubType(&status, i));
        c.charSet = outMeta_->getCharSet(&status, i);
        c.length = outMeta_->getLength(&status, i);
        c.offset = outMeta_->getOffset(&status, i);
        c.nullOffset = outMeta_->getNullOffset(&status, i);
        c.scale = outMeta_->getScale(&status, i);
        status.Check();
        // When two columns share a name, emplace keeps the first; the second is reached by its
        // index.
        columnIndex_.emplace(UpperAscii(c.name), static_cast<int>(i));
        columns_.push_back(std::move(c));
    }
    // One buffer holds the current row and is overwritten by each fetch; the column offsets point
    // into it.
    row_.assign(outMeta_->getMessageLength(&status), 0);
    status.Check();
}

void Query::Drop() {
    if (cursor_) cursor_->release();
    if (outMeta_) outMeta_->release();
    if (statement_) {
        LogEvent("free", statement_);
        Status status;
        statement_->free(&status);
        if (status.Failed()) statement_->release();
    }
    cursor_ = nullptr;
    outMeta_ = nullptr;
    statement_ = nullptr;
    hasRow_ = false;
}

std::vector<unsigned char> Query::BuildInput(IMessageMetadata*& meta) {
    Status status;
    Releaser<IMessageMetadata> described(statement_->getInputMetadata(&status));
    status.Check();
    unsigned count = described->getCount(&status);
    status.Check();
    std::vector<const Value*> values(count);
    static const Value kNull;
    Releaser<IMetadataBuilder> builder(described->getBuilder(&status));
    status.Check();
    for (unsigned i = 0; i < count; ++i) {
        auto it = i < paramNames_.size() ? values_.find(paramNames_[i]) : values_.end();
        values[i] = it == values_.end() ? &kNull : &it->second;
        unsigned describedType = described->getType(&status, i) & ~1u;
        auto retype = [&](unsigned type, unsigned length, int scale = 0) {
            builder->setType(&status, i, type);
            builder->setLength(&status, i, length);
            builder->setScale(&status, i, scale);
        };
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    retype(SQL_VARYING, static_cast<unsigned>(std::max<size_t>(v.size(), 1)));
                    bool textual = describedType == SQL_VARYING || describedType == SQL_TEXT ||
                                   describedType == SQL_BLOB;
                    if (!textual) builder->setCharSet(&status, i, 0);
                    builder->setSubType(&status, i, 0);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    retype(SQL_LONG, 4);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    retype(SQL_INT64, 8);
                } else if constexpr (std::is_same_v<T, Currency>) {
                    retype(SQL_INT64, 8, -4);
                } else if constexpr (std::is_same_v<T, double>) {
                    retype(SQL_DOUBLE, 8);
                } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
                    retype(SQL_TYPE_DATE, 4);
                } else if constexpr (std::is_same_v<T, BlobBytes>) {
                    if (describedType != SQL_BLOB) builder->setSubType(&status, i, 0);
                    retype(SQL_BLOB, 8);
                }
            },
            *values[i]);
        status.Check();
    }
    // Held here until the message is complete: a blob write below may throw.
    Releaser<IMessageMetadata> built(builder->getMetadata(&status));
    status.Check();
    IMessageMetadata* const layout = built.get();
    std::vector<unsigned char> buffer(layout->getMessageLength(&status), 0);
    for (unsigned i = 0; i < count; ++i) {
        unsigned char* data = buffer.data() + layout->getOffset(&status, i);
        auto* null = reinterpret_cast<short*>(buffer.data() + layout->getNullOffset(&status, i));
        *null = std::holds_alternative<std::monostate>(*values[i]) ? -1 : 0;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    auto length = static_cast<uint16_t>(v.size());
                    std::memcpy(data, &length, 2);
                    // A VARCHAR is its length and its bytes, with no terminator.
                    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
                    std::memcpy(data + 2, v.data(), v.size());
                } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                                     std::is_same_v<T, double>) {
                    std::memcpy(data, &v, sizeof v);
                } else if constexpr (std::is_same_v<T, Currency>) {
                    int64_t raw = v.Raw();
                    std::memcpy(data, &raw, 8);
                } else if constexpr (std::is_same_v<T, std::chrono::year_month_day>) {
                    ISC_DATE date = Util()->encodeDate(static_cast<int>(v.year()),
                                                       static_cast<unsigned>(v.month()),
                                                       static_cast<unsigned>(v.day()));
                    std::memcpy(data, &date, sizeof date);
                } else if constexpr (std::is_same_v<T, BlobBytes>) {
                    ISC_QUAD id{};
                    IBlob* blob =
                        db_->attachment_->createBlob(&status, tr_->Handle(), &id, 0, nullptr);
                    status.Check();
                    for (size_t at = 0; at < v.bytes.size() && !status.Failed(); at += kSegment) {
                        size_t part = std::min<size_t>(kSegment, v.bytes.size() - at);
                        blob->putSegment(&status, static_cast<unsigned>(part), v.bytes.data() + at);
                    }
                    if (status.Failed()) {
                        blob->release();
                        status.Check();
                    }
                    blob->close(&status);
                    status.Check();
                    std::memcpy(data, &id, sizeof id);
                }
            },
            *values[i]);
    }
    status.Check();
    meta = built.Take();
    return buffer;
}

void Query::ExecSQL() {
    Close();
    Prepare();
    Status status;
    unsigned type = statement_->getType(&status);
    status.Check();
    IMessageMetadata* inMeta = nullptr;
    std::vector<unsigned char> input = BuildInput(inMeta);
    Releaser<IMessageMetadata> inGuard(inMeta);
    if (SqlLog* log = SqlLog::Active())
        log->Run("execute", statement_, tr_->Handle(), LoggedValues());
    bool outputs = type == isc_info_sql_stmt_exec_procedure && !columns_.empty();
    statement_->execute(&status, tr_->Handle(), inMeta, input.data(), outputs ? outMeta_ : nullptr,
                        outputs ? row_.data() : nullptr);
    status.Check();
    hasRow_ = outputs;
}

void Query::Open() {
    Close();
    Prepare();
    IMessageMetadata* inMeta = nullptr;
    std::vector<unsigned char> input = BuildInput(inMeta);
    Releaser<IMessageMetadata> inGuard(inMeta);
    if (SqlLog* log = SqlLog::Active()) log->Run("open", statement_, tr_->Handle(), LoggedValues());
    Status status;
    IResultSet* cursor =
        statement_->openCursor(&status, tr_->Handle(), inMeta, input.data(), outMeta_, 0);
    status.Check();
    cursor_ = cursor;
}

bool Query::Next() {
    if (!cursor_) throw std::logic_error("query is not open");
    if (SqlLog* log = SqlLog::Active()) log->Fetch(statement_);
    Status status;
    int result = cursor_->fetchNext(&status, row_.data());
    status.Check();
    hasRow_ = result == IStatus::RESULT_OK;
    return hasRow_;
}

void Query::Close() {
    hasRow_ = false;
    if (!cursor_) return;
    LogEvent("close", statement_);
    Status status;
    cursor_->close(&status);
    if (status.Failed()) cursor_->release();
    cursor_ = nullptr;
}

int Query::FieldCount() const {
    return static_cast<int>(columns_.size());
}

int Query::FieldIndex(const std::string& name) const {
    auto it = columnIndex_.find(UpperAscii(name));
    // A misspelled column raises instead of reading as an empty value.
    if (it == columnIndex_.end()) throw std::out_of_range("no field named " + name);
    return it->second;
}

std::string Query::FieldName(int index) const {
    return Col(index).name;
}

const Query::Column& Query::Col(int index) const {
    if (index < 0 || index >= FieldCount()) throw std::out_of_range("field index out of range");
    return columns_[static_cast<size_t>(index)];
}

const unsigned char* Query::Data(int index) const {
    // Guards against reading the buffer before the first Next, after the last row or after Close.
    if (!hasRow_) throw std::logic_error("no current row");
    return row_.data() + Col(index).offset;
}

bool Query::IsNull(int index) const {
    if (!hasRow_) throw std::logic_error("no current row");
    short null = 0;
    // Copied instead of read through a pointer, because the bytes in the row buffer carry no type
    // or alignment the compiler may rely on.
    std::memcpy(&null, row_.data() + Col(index).nullOffset, sizeof null);
    return null != 0;
}

// Returns the stored integer and its decimal exponent apart: 12.34 in a two-decimal column gives
// 1234 and scale -2. Callers deal with null first.
int64_t Query::ScaledInt(int index, int* scale) const {
    const Column& c = Col(index);
    const unsigned char* data = Data(index);
    *scale = c.scale;
    switch (c.type) {
        case SQL_SHORT: {
            int16_t v;
            std::memcpy(&v, data, 2);
            return v;
        }
        case SQL_LONG: {
            int32_t v;
            std::memcpy(&v, data, 4);
            return v;
        }
        case SQL_INT64: {
            int64_t v;
            std::memcpy(&v, data, 8);
            return v;
        }
        case SQL_BOOLEAN:
            *scale = 0;
            return data[0] ? 1 : 0;
        default:
            throw std::logic_error("field " + c.name + " is not an integer");
    }
}

std::string Query::ReadBlob(int index) const {
    ISC_QUAD id;
    std::memcpy(&id, Data(index), sizeof id);
    if (SqlLog* log = SqlLog::Active()) log->ReadBlob(statement_, index);
    Status status;
    IBlob* blob = db_->attachment_->openBlob(&status, tr_->Handle(), &id, 0, nullptr);
    status.Check();
    std::string bytes;
    char buffer[kSegment];
    for (;;) {
        unsigned got = 0;
        int result = blob->getSegment(&status, sizeof buffer, buffer, &got);
        if (status.Failed()) break;
        bytes.append(buffer, got);
        if (result == IStatus::RESULT_NO_DATA) break;
    }
    if (status.Failed()) {
        blob->release();
        status.Check();
    }
    blob->close(&status);
    status.Check();
    return bytes;
}

std::string Query::AsBlob(int index) const {
    // Null and an empty blob both give an empty string; IsNull tells them apart. The bytes come
    // back unconverted, also for a text blob.
    if (IsNull(index)) return {};
    if (Col(index).type != SQL_BLOB) throw std::logic_error("field is not a blob");
    return ReadBlob(index);
}

std::string Query::AsString(int index) const {
    if (IsNull(index)) return {};
    const Column& c = Col(index);
    const unsigned char* data = Data(index);
    // Turns column bytes into UTF-8: octets and UTF-8 columns stay as they are, the rest is read
    // as CP932.
    auto text = [&](std::string bytes) {
        if (c.charSet == kCharsetOctets || c.charSet == kCharsetUtf8) return bytes;
        return Cp932ToUtf8(bytes);
    };
    switch (c.type) {
        case SQL_VARYING: {
            uint16_t length;
            std::memcpy(&length, data, 2);
            return text(std::string(reinterpret_cast<const char*>(data + 2), length));
        }
        case SQL_TEXT: {
            std::string bytes(reinterpret_cast<const char*>(data), c.length);
            // Fixed-length text is padded with blanks. For a value of blanks alone the search
            // gives npos, plus one is 0, and the whole text is erased.
            bytes.erase(bytes.find_last_not_of(' ') + 1);
            return text(bytes);
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            int scale = 0;
            int64_t value = ScaledInt(index, &scale);
            return ScaledText(value, scale);
        }
        case SQL_BOOLEAN:
            return data[0] ? "True" : "False";
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return DoubleText(AsDouble(index));
        case SQL_TYPE_DATE:
            return DateText(AsDate(index));
        case SQL_TYPE_TIME: {
            ISC_TIME time;
            std::memcpy(&time, data, sizeof time);
            return TimeText(time);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP stamp;
            std::memcpy(&stamp, data, sizeof stamp);
            return DateText(DecodeDate(stamp.timestamp_date)) + " " +
                   TimeText(stamp.timestamp_time);
        }
        case SQL_BLOB:
            // Subtype 1 is a text blob and is converted; other blobs are returned as raw bytes.
            return c.subType == 1 ? text(ReadBlob(index)) : ReadBlob(index);
        default:
            throw std::logic_error("field " + c.name + " has an unsupported type");
    }
}

int64_t Query::AsInt64(int index) const {
    if (IsNull(index)) return 0;
    const Column& c = Col(index);
    switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_BOOLEAN: {
            int scale = 0;
            int64_t value = ScaledInt(index, &scale);
            // Decimals are rounded: 12.50 is stored as 1250 with scale -2 and gives 13, and -12.50
            // gives -13.
            return scale >= 0 ? value * Pow10(scale) : DivRound(value, -scale);
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
            // llround also rounds halves away from zero, in line with DivRound.
            return std::llround(AsDouble(index));
        default: {
            std::string text = Trimmed(AsString(index));
            int64_t value = 0;
            auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole trimmed text must be a number, so "12a" raises, and so does a blank text.
            // A null was already answered with 0.
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                throw std::invalid_argument("'" + text + "' is not an integer");
            }
            return value;
        }
    }
}

int32_t Query::AsInteger(int index) const {
    // Meant for values within 32 bits; AsInt64 serves wider columns.
    return static_cast<int32_t>(AsInt64(index));
}

Currency Query::AsCurrency(int index) const {
    if (IsNull(index)) return Currency();
    const Column& c = Col(index);
    if (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) {
        int scale = 0;
        int64_t value = ScaledInt(index, &scale);
        // Raw currency has four decimals. 12.34 is 1234 with scale -2, so shift 2 gives 123400;
        // 12.345678 with scale -6 has shift -2 and is rounded to 123457. Staying with integers
        // keeps the amount exact.
        int shift = scale + 4;
        return Currency::FromRaw(shift >= 0 ? value * Pow10(shift) : DivRound(value, -shift));
    }
    // Doubles and texts go through AsDouble and are rounded to four decimals.
    return Currency::FromRaw(std::llround(AsDouble(index) * Currency::kScale));
}

double Query::AsDouble(int index) const {
    if (IsNull(index)) return 0;
    const Column& c = Col(index);
    const unsigned char* data = Data(index);
    switch (c.type) {
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, data, 4);
            return v;
        }
        case SQL_DOUBLE: {
            double v;
            std::memcpy(&v, data, 8);
            return v;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            int scale = 0;
            double value = static_cast<double>(ScaledInt(index, &scale));
            // The scale is the exponent itself: 1234 with -2 becomes 12.34, as near as a double
            // can hold it.
            return value * std::pow(10.0, scale);
        }
        default: {
            std::string text = Trimmed(AsString(index));
            double value = 0;
            auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                throw std::invalid_argument("'" + text + "' is not a number");
            }
            return value;
        }
    }
}

std::chrono::year_month_day Query::AsDate(int index) const {
    // Null gives a date whose year, month and day are all 0, which is not a valid calendar date.
    if (IsNull(index)) return {};
    const Column& c = Col(index);
    ISC_DATE date;
    if (c.type != SQL_TYPE_DATE && c.type != SQL_TIMESTAMP) {
        throw std::logic_error("field " + c.name + " is not a date");
    }
    // A timestamp begins with its date, so the same first bytes serve both types and the time of
    // day is dropped.
    std::memcpy(&date, Data(index), sizeof date);
    return DecodeDate(date);
}

// ---- Validation service

namespace {

// Reads the next line of the service's output; false when the output has ended.
bool ReadServiceLine(IService* service, std::string& line, Status& status) {
    // Asks the service for one line at a time and repeats the request as long as the answer says
    // that more is to come.
    const unsigned char request[] = {isc_info_svc_line};
    unsigned char answer[16 * 1024];
    for (;;) {
        service->query(&status, 0, nullptr, sizeof request, request, sizeof answer, answer);
        status.Check();
        bool notReady = false;
        bool gotLine = false;
        // The answer is a row of tagged items that ends with isc_info_end; a line item holds a
        // two-byte length and then its text.
        for (const unsigned char* p = answer; p < answer + sizeof answer && *p != isc_info_end;) {
            unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                auto length = static_cast<unsigned>(isc_portable_integer(p, 2));
                line.assign(reinterpret_cast<const char*>(p + 2), length);
                // An empty line item is no line; unless the answer also reports data not ready, it
                // means the end of the output.
                gotLine = length > 0;
                p += 2 + length;
            } else if (item == isc_info_data_not_ready || item == isc_info_truncated) {
                notReady = true;
            } else {
                // The length of an unknown item is not known, so nothing after it can be read.
                break;
            }
        }
        if (gotLine) return true;
        if (!notReady) return false;
    }
}

IService* AttachService(const std::string& service, const std::string& user,
                        const std::string& password, Status& status) {
    // Just the login block is disposed of here; the returned service belongs to the caller, who
    // has to detach it.
    Disposer<IXpbBuilder> attach(
        Util()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0));
    status.Check();
    attach->insertString(&status, isc_spb_user_name, user.c_str());
    attach->insertString(&status, isc_spb_password, password.c_str());
    status.Check();
    IService* svc = Provider()->attachServiceManager(
        &status, service.c_str(), attach->getBufferLength(&status), attach->getBuffer(&status));
    status.Check();
    return svc;
}

void DetachQuietly(IService* svc) {
    // A status of its own keeps the caller's untouched, and a failed detach is not raised, so the
    // error already under way stays the one that is reported.
    Status closing;
    svc->detach(&closing);
    if (closing.Failed()) svc->release();
}

}  // namespace

void ValidateDatabaseFile(const std::string& service, const std::string& user,
                          const std::string& password, const std::string& databaseFile,
                          const std::function<void(const std::string&)>& onLine) {
    // Attaches to the service manager, starts the check and hands each output line to onLine as it
    // arrives, returning when the output ends. The server opens databaseFile, so the path must be
    // valid there.
    Status status;
    IService* svc = AttachService(service, user, password, status);
    try {
        Disposer<IXpbBuilder> start(
            Util()->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0));
        status.Check();
        start->insertTag(&status, isc_action_svc_repair);
        start->insertString(&status, isc_spb_dbname, databaseFile.c_str());
        // Full extends the check from the pages to the records on them; mending is not requested.
        start->insertInt(&status, isc_spb_options,
                         isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_ignore_checksum);
        status.Check();
        svc->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
        status.Check();
        std::string line;
        while (ReadServiceLine(svc, line, status)) onLine(ClientText(line));
    } catch (...) {
        // Reached for an exception from onLine too, so the service is detached before the error
        // goes on.
        DetachQuietly(svc);
        throw;
    }
    svc->detach(&status);
    // All output has been delivered by now, so a failed detach is not reported as an error.
    if (status.Failed()) svc->release();
}

}  // namespace kerna::db
