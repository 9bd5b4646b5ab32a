// The opened data's settings: its definitions, fixed accounts, total-line names, the switches
// of its settings store, its departments and version.

#include <stdexcept>
#include <vector>

#include "db/AccDef1.h"
#include "db/AccReg.h"
#include "db/DataSettings.h"
#include "db/ErrorBoundary.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

// Gathers what the program keeps about the opened data into one DataSettings. fnGetAccInfo runs
// the readers inside one transaction on the DAT database. ACCDEF1 has to come first, because its
// DATATYPE picks the fixed accounts and its BUMON decides whether departments are counted. The
// readers fill a local object that replaces AccInfo() only after the last of them has succeeded,
// so a load that breaks off in a reader leaves the previous settings in place. Their exceptions
// end in fnGetAccInfo, which reports them and returns false.
const char* const kAccInfoFailed = "基本情報の取得に失敗しました。\r";
const char* const kNoAccDef1 = "基本設定(ACCDEF1)のレコードが見つかりませんでした。";

// Profit lines whose print names the statements' readers take from the data.
const char* const kNamedTotalGroups[] = {"5900", "6200", "7300", "8290", "8400"};

void ReadDefinitions(TDM& dm, DataSettings& s) {
    Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT, "SELECT * FROM ACCDEF1");
    query.Open();
    if (!query.Next()) throw std::runtime_error(kNoAccDef1);
    // The copy comes first: the kind check and the derived settings work on the fields it fills,
    // and the caller passes a fresh object.
    CopyAccDef1Row(query, s);
    CheckDataKind(s.DATATYPE, s.CODETYPE);
    DeriveDataSettings(s);
}

// Five roles apply to every data, and the data type adds its own: type 1 and type 2 give 5 + 3 = 8
// names, type 3 gives 5 + 5 = 10, and another type keeps just the five.
std::vector<const char*> FixedRoles(int dataType) {
    std::vector<const char*> roles = {"現金", "仮払消費税", "仮受消費税", "繰越利益剰余金", "諸口"};
    std::vector<const char*> byKind;
    if (dataType == 1) byKind = {"受取手形", "割引手形", "裏書手形"};
    if (dataType == 2) byKind = {"事業主貸", "事業主借", "元入金"};
    if (dataType == 3)
        byKind = {"給料", "賞与", "賞与引当金繰入額", "退職給付費用", "前期繰越利益"};
    roles.insert(roles.end(), byKind.begin(), byKind.end());
    return roles;
}

void ReadFixedKamoku(TDM& dm, DataSettings& s) {
    Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                "SELECT K.KCODE FROM ACCDEF2 D INNER JOIN KAMOKUMST K ON (D.KCODE=K.KCODE) "
                "WHERE D.KNAME=:KNAME");
    for (const char* role : FixedRoles(s.DATATYPE)) {
        query.SetString("KNAME", role);
        query.Open();
        // A role without an ACCDEF2 row, or whose code is not in KAMOKUMST, still gets an entry,
        // with an empty code. The query is closed each time so that the next role can be bound and
        // opened.
        s.FixedKamoku[role] = query.Next() ? query.AsString("KCODE") : std::string();
        query.Close();
    }
}

template <typename T>
T As(const SettingValue& value) {
    // get_if gives null when the value holds another type, so a mismatch ends as 0, an empty
    // string or an empty date instead of an exception.
    const T* v = std::get_if<T>(&value);
    return v ? *v : T{};
}

int BasicInt(const char* code) {
    return As<int>(ReadAccReg("基本設定", code, "整数", "0"));
}

void ReadBasicSettings(DataSettings& s) {
    s.KakoMeisai = BasicInt("過去明細取り込み");
    // Only this value has a fallback of its own; an exception from another setting here abandons
    // the whole load.
    try {
        s.GassanKbn = BasicInt("合算データ区分");
    } catch (const std::exception&) {
        s.GassanKbn = 0;  // an unreadable merge kind means a data of its own
    }
    s.GassanCount = BasicInt("合算データ数");
    s.IkkatuZeinuki = BasicInt("一括税抜処理");
    s.KamokuCodeLength = BasicInt("科目コード桁数");
    s.HojoCodeLength = BasicInt("補助コード桁数");
    s.BumonCodeLength = BasicInt("部門コード桁数");
    s.PrintKikanUse = BasicInt("印刷用期間使用区分");
    s.PrintKikanFrom = As<Date>(ReadAccReg("基本設定", "印刷用期間（期首）", "日付", ""));
    s.PrintKikanTo = As<Date>(ReadAccReg("基本設定", "印刷用期間（期末）", "日付", ""));
    s.KobetuGenkaUse = BasicInt("個別原価使用区分");
    s.KobetuGenkaCodeLength = BasicInt("個別原価コード桁数");
    s.KobetuGenkaName = As<std::string>(ReadAccReg("基本設定", "個別原価別名", "文字", "個別原価"));
    // Read so that they exist for the depreciation module; this program does not use them.
    ReadAccReg("減価償却設定", "250%定率法で償却する経過措置", "整数", "0");
    ReadAccReg("減価償却設定", "200%定率法で償却する経過措置", "整数", "0");
    s.CloudKbn = As<int>(ReadAccReg("通信設定", "クラウド区分", "整数", "0"));
}

void ReadDepartmentsAndVersion(TDM& dm, DataSettings& s) {
    // With BUMON at 0 the count is skipped and BumonCount keeps its initial value.
    if (s.BUMON != 0) {
        Query count(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                    "SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST WHERE BCODE<>''");
        count.Open();
        s.BumonCount = count.Next() ? count.AsInteger("RECCNT") : 0;
    }
    // The sort puts the highest version first and only that row is read: of 2.1.9 and 2.3.0, the
    // latter is taken.
    Query version(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                  "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION "
                  "ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
    version.Open();
    if (version.Next()) {
        s.VerMajor = version.AsInteger("MAJOR");
        s.VerMinor1 = version.AsInteger("MINOR1");
        s.VerMinor2 = version.AsInteger("MINOR2");
    }
}

}  // namespace

// A column name cannot be bound as a parameter, so it is joined into the SQL, while the group is
// bound. No transaction is started here; fnGetAccInfo calls it inside its own.
std::string TDM::fnGetAccTotalName(const std::string& column, const std::string& kgroup) {
    // column is one of the table's own column names, never a data value.
    Query query(IBDatabaseDAT, IBTransactionDAT,
                "SELECT " + column + " FROM ACCTOTALNAME WHERE KGROUP=:KGROUP");
    query.SetString("KGROUP", kgroup);
    query.Open();
    return query.Next() ? query.AsString(0) : std::string();
}

bool TDM::fnGetAccInfo() {
    OwnTransaction own(IBTransactionDAT);
    const bool read = Guarded({"TDM.fnGetAccInfo", kAccInfoFailed, true}, [&] {
        own.Start();
        DataSettings settings;
        ReadDefinitions(*this, settings);
        ReadFixedKamoku(*this, settings);
        for (const char* group : kNamedTotalGroups) {
            settings.TotalLineNames[group] = fnGetAccTotalName("PLUSNAME", group);
        }
        ReadBasicSettings(settings);
        ReadDepartmentsAndVersion(*this, settings);
        AccInfo() = settings;
        own.Commit();
    });
    // Settings created on the way are kept for the next reader.
    if (!read) own.CommitQuietly();
    return read;
}

}  // namespace kerna::db
