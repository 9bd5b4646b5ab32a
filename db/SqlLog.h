#pragma once
// The record of one run's database work, written when KERNA_SQL_LOG names a file, so that
// bench/floor/replay can repeat exactly that work with no program logic around it. One line a
// call, fields separated by tabs, in the order the calls were made: attach, start, prepare,
// open/execute with the parameter values, fetch (a count of consecutive fetches), blob reads,
// close, free, commit, rollback, release, detach. Handles are given small numbers of their own.
// A secret value is written as "secret" and never itself. Off, the log costs one test of a
// pointer per call.

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kerna::db {

class SqlLog {
  public:
    // The run's log, or null when KERNA_SQL_LOG is unset or empty.
    static SqlLog* Active() { return active_; }

    void Attach(const void* attachment, const std::string& name,
                const std::vector<std::string>& params);
    void Start(const void* transaction, const void* attachment, const std::string& options);
    void Prepare(const void* statement, const void* attachment, const void* transaction,
                 const std::string& sqlBytes);
    // verb is "open" or "execute"; values are the parameter values in the statement's order.
    void Run(const char* verb, const void* statement, const void* transaction,
             const std::vector<std::string>& values);
    void Fetch(const void* statement);
    void ReadBlob(const void* statement, int column);
    void Event(const char* verb, const void* handle);

    // Escapes tabs, line ends and '%' as %XX, so that any bytes fit in one field.
    static std::string Escaped(const std::string& bytes);
    static std::string Hex(const std::string& bytes);

    explicit SqlLog(std::FILE* file) : file_(file) {}
    SqlLog(const SqlLog&) = delete;
    SqlLog& operator=(const SqlLog&) = delete;

  private:
    static SqlLog* Open();
    int Id(const void* handle);
    void FlushFetches();
    void Line(const std::string& line);

    static SqlLog* active_;
    std::mutex mutex_;
    std::FILE* file_;
    std::map<const void*, int> ids_;
    int nextId_ = 0;
    const void* fetching_ = nullptr;
    long fetches_ = 0;
};

}  // namespace kerna::db
