#include "db/SqlLog.h"

#include <cstdlib>

namespace kerna::db {
namespace {

// The database account's password is a secret like the operator's: only its mark is written.
std::string Masked(const std::string& attachParameter) {
    return attachParameter.starts_with("password=") ? std::string("password=secret")
                                                    : attachParameter;
}

}  // namespace

SqlLog* SqlLog::active_ = SqlLog::Open();

// A log that cannot be opened is a run without one: a benchmark aid must not stop an export.
SqlLog* SqlLog::Open() {
    const char* path = std::getenv("KERNA_SQL_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "KERNA_SQL_LOG: cannot write %s\n", path);
        return nullptr;
    }
    // Never destroyed: a database closed by a static destructor after this file's own may
    // still write its last lines. Each line is flushed, so nothing waits for an end.
    return new SqlLog(file);
}

std::string SqlLog::Escaped(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string SqlLog::Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

int SqlLog::Id(const void* handle) {
    auto [it, added] = ids_.try_emplace(handle, 0);
    if (added) it->second = ++nextId_;
    return it->second;
}

void SqlLog::FlushFetches() {
    if (!fetching_) return;
    std::fprintf(file_, "fetch\t%d\t%ld\n", Id(fetching_), fetches_);
    fetching_ = nullptr;
    fetches_ = 0;
}

void SqlLog::Line(const std::string& line) {
    FlushFetches();
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

// A handle is numbered anew when created: the client may hand out the same address again.
void SqlLog::Attach(const void* attachment, const std::string& name,
                    const std::vector<std::string>& params) {
    std::lock_guard lock(mutex_);
    ids_.erase(attachment);
    std::string line = "attach\t" + std::to_string(Id(attachment)) + "\t" + Escaped(name);
    for (const std::string& p : params) line += "\t" + Escaped(Masked(p));
    Line(line);
}

void SqlLog::Start(const void* transaction, const void* attachment, const std::string& options) {
    std::lock_guard lock(mutex_);
    ids_.erase(transaction);
    Line("start\t" + std::to_string(Id(transaction)) + "\t" + std::to_string(Id(attachment)) +
         "\t" + options);
}

void SqlLog::Prepare(const void* statement, const void* attachment, const void* transaction,
                     const std::string& sqlBytes) {
    std::lock_guard lock(mutex_);
    ids_.erase(statement);
    Line("prepare\t" + std::to_string(Id(statement)) + "\t" + std::to_string(Id(attachment)) +
         "\t" + std::to_string(Id(transaction)) + "\t" + Escaped(sqlBytes));
}

void SqlLog::Run(const char* verb, const void* statement, const void* transaction,
                 const std::vector<std::string>& values) {
    std::lock_guard lock(mutex_);
    std::string line = std::string(verb) + "\t" + std::to_string(Id(statement)) + "\t" +
                       std::to_string(Id(transaction));
    for (const std::string& v : values) line += "\t" + v;
    Line(line);
}

void SqlLog::Fetch(const void* statement) {
    std::lock_guard lock(mutex_);
    if (fetching_ != statement) FlushFetches();
    fetching_ = statement;
    ++fetches_;
}

void SqlLog::ReadBlob(const void* statement, int column) {
    std::lock_guard lock(mutex_);
    Line("blob\t" + std::to_string(Id(statement)) + "\t" + std::to_string(column));
}

void SqlLog::Event(const char* verb, const void* handle) {
    std::lock_guard lock(mutex_);
    Line(std::string(verb) + "\t" + std::to_string(Id(handle)));
}

}  // namespace kerna::db
