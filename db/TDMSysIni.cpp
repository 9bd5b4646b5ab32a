// The installation-wide rows of SYSTEMINI: the office and the data-access switch.

#include <optional>

#include "db/OperatorSettings.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

// Reads two numbered SYSTEMINI rows into the shared operator settings. Row 10 holds the office,
// its texts packed as name=value lines in SSTR, and row 20 holds the access switch. A missing row
// counts as zeros and empty text. GetSysIni catches nothing, so its errors reach fnGetSysDef.
struct SysIniRow {
    int Reserve[5] = {0, 0, 0, 0, 0};
    std::string SSTR;
};

std::optional<SysIniRow> ReadRow(TDM& dm, int rec) {
    Query query(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                "SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM SYSTEMINI "
                "WHERE REC=:REC");
    query.SetInteger("REC", rec);
    query.Open();
    if (!query.Next()) return std::nullopt;
    SysIniRow row;
    // Read by position: columns 0 to 4 are RESERVE1 to RESERVE5, so the SELECT must keep that
    // order.
    for (int i = 0; i < 5; ++i) row.Reserve[i] = query.AsInteger(i);
    row.SSTR = query.AsString("SSTR");
    return row;
}

// The value of "name=value" among the lines of text (CR LF or LF); empty when missing.
std::string LineValue(const std::string& text, const std::string& name) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with(name + "=")) return line.substr(name.size() + 1);
        // In "NAME=A\r\nTEL=1" the second line starts at 8. After the last line, start becomes
        // size + 1, which ends the loop.
        start = end + 1;
    }
    return {};
}

}  // namespace

void TDM::GetSysIni() {
    OwnTransaction own(IBTransactionDEF);
    own.Start();
    OperatorSettings& ope = OpeInfo();
    SysIniRow office = ReadRow(*this, 10).value_or(SysIniRow{});
    ope.OfficeName = LineValue(office.SSTR, "NAME");
    ope.OfficeAddress = LineValue(office.SSTR, "JYUSHO");
    ope.OfficeTel = LineValue(office.SSTR, "TEL");
    ope.OfficeReserve1 = office.Reserve[0];
    ope.OfficeReserve2 = office.Reserve[1];
    ope.OfficeReserve3 = office.Reserve[2];
    // Without row 20 the switch is 0, and IsExemptFromDataRights exempts only on 1.
    ope.AccessSwitch = ReadRow(*this, 20).value_or(SysIniRow{}).Reserve[0];
    own.Commit();
}

}  // namespace kerna::db
