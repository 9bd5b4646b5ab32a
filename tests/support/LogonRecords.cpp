#include "tests/support/LogonRecords.h"

#include "db/Firebird.h"
#include "tests/support/FbDatabase.h"

namespace kerna::test {

std::vector<std::pair<int64_t, std::string>> LogonRecords(const std::string& database) {
    db::Database sys;
    sys.SetDatabaseName(database);
    sys.AddParam(std::string("user_name=") + kDbUser);
    sys.AddParam(std::string("password=") + kDbPassword);
    sys.Connect();
    db::Transaction tr(sys, db::kReadCommitted);
    tr.StartTransaction();
    db::Query q(sys, tr, "SELECT OPCODE, PCNAME FROM LOGONUSERLIST ORDER BY OPCODE");
    q.Open();
    std::vector<std::pair<int64_t, std::string>> rows;
    while (q.Next()) rows.emplace_back(q.AsInt64(0), q.AsString(1));
    return rows;
}

}  // namespace kerna::test
