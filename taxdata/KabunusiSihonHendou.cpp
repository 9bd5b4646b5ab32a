#include "taxdata/KabunusiSihonHendou.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/AppEnvironment.h"
#include "common/IniFile.h"
#include "common/MessageService.h"
#include "db/AccReg.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "export/TextRules.h"
#include "taxdata/EquityTables.h"

namespace kerna {
namespace {

constexpr const char* kMakeFlagKey = "SakuseiKubun";
// The line's Key follows the prefix: KGROUP 3100 with SUBREC 2 is stored under
// "HJ21_Kamoku_31002". Changing how Key is built would cut lines off from their saved assignments.
constexpr const char* kAccountKeyPrefix = "HJ21_Kamoku_";
constexpr const char* kReasonKeyPrefix = "HJ21_Jiyuu_";

// DISTINCT folds master accounts that share one external line into a single row. The order by
// KGROUP is needed by LoadAccounts, which restarts its numbering whenever the group changes.
constexpr const char* kAccountListSql =
    "SELECT DISTINCT KS.KGROUP,KS.SUBREC,KS.KNAME1 FROM KAMOKUMST K "
    "INNER JOIN EXTERKS KS ON (K.EXT1_KS = KS.REC) "
    "WHERE (KS.KGROUP>='3000' AND KS.KGROUP<'4000') AND (K.USE=1) "
    "ORDER BY KS.KGROUP,KS.SUBREC";
constexpr const char* kMasterNameSql =
    "SELECT K.KNAME FROM KAMOKUMST K "
    "INNER JOIN EXTERKS KS ON (K.EXT1_KS = KS.REC) "
    "WHERE (KS.KGROUP=:KGROUP AND KS.SUBREC=:SUBREC)";
constexpr const char* kReasonCountSql =
    "SELECT COUNT(REC) AS RECCNT FROM KES_HENDOUKEISAN WHERE (JIYUU<>'')";
constexpr const char* kReasonListSql =
    "SELECT REC,SORTKEY,JIYUU FROM KES_HENDOUKEISAN WHERE (JIYUU<>'') ORDER BY SORTKEY";

// The source names that mean the period's net result, whatever its sign.
constexpr std::string_view kNetIncomeNames[] = {"当期純利益", "当期純損失", "当期純利益金額",
                                                "当期純損失金額"};
constexpr std::string_view kNetIncomeReason = "当期純利益";

using IndexOfName = int (*)(std::string_view);

// Runs a load in the user database's main transaction. A failure is shown; what was started
// here is committed in every case.
bool RunLoad(const std::function<void()>& load) {
    db::OwnTransaction own(db::DM().IBTransactionDAT);
    std::string message;
    try {
        own.Start(db::AccessMode::ReadOnly);
        load();
        own.Commit();
        return true;
    } catch (const db::DbError& error) {
        message = "ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r" + std::string(error.what()) + "\r\r";
    } catch (const std::exception& error) {
        message = "例外エラー\r" + std::string(error.what()) + "\r\r";
    }
    own.CommitQuietly();
    ShowMessage(MsgKind::Error, message);
    return false;
}

// An account line without a display name of its own takes its first master account's name.
std::string MasterName(db::Query& query, const std::string& group, int subRec) {
    // The caller prepares the query once and reuses it for each nameless line, so it has to be
    // closed again before returning.
    query.SetString("KGROUP", group);
    query.SetInteger("SUBREC", subRec);
    query.Open();
    // No matching row gives an empty name, and LoadAccounts then leaves the line out.
    std::string name = query.Next() ? RemoveBlanks(query.AsString("KNAME")) : std::string();
    query.Close();
    return name;
}

template <size_t N>
void ReadLines(const IniFile& ini, const std::string& prefix,
               const std::array<std::string_view, N>& table, IndexOfName indexOf,
               std::vector<THojinZeiWariateItem>& lines) {
    for (THojinZeiWariateItem& line : lines) {
        // The file holds the target's name, not its position, so a reordered table does not shift
        // saved assignments.
        const std::string stored = ini.ReadString(kEquitySettingsSection, prefix + line.Key);
        const int index = stored.empty() ? -1 : indexOf(stored);
        // A missing or unknown name resets the line to -1 and an empty name, which lets
        // AssignByName fill it later.
        line.AssignedIndex = index;
        line.AssignedName = index < 0 ? std::string() : std::string(table[index]);
    }
}

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Only assigned lines are written: a key of an unassigned line keeps what an earlier run wrote.
template <size_t N>
void AddAssignedLines(const std::string& prefix, const std::array<std::string_view, N>& table,
                      const std::vector<THojinZeiWariateItem>& lines, KeyValues& values) {
    for (const THojinZeiWariateItem& line : lines) {
        // The range test protects the table access below. The "do not assign" entry is a regular
        // table position, so that choice is saved like any other.
        if (line.AssignedIndex < 0 || line.AssignedIndex >= static_cast<int>(N)) continue;
        values.emplace_back(prefix + line.Key, std::string(table[line.AssignedIndex]));
    }
}

template <size_t N>
void AssignLines(std::vector<THojinZeiWariateItem>& lines,
                 const std::array<std::string_view, N>& table, IndexOfName indexOf,
                 int unassignedIndex, const std::function<std::string(std::string)>& searchName) {
    for (THojinZeiWariateItem& line : lines) {
        // The name decides, not the index. A line set to "do not assign" has a name and therefore
        // keeps that choice.
        if (!RemoveBlanks(line.AssignedName).empty()) continue;
        const int index = indexOf(searchName(RemoveBlanks(line.SourceName)));
        // The fallback makes the index valid for the table access that follows.
        line.AssignedIndex = index < 0 ? unassignedIndex : index;
        line.AssignedName = std::string(table[line.AssignedIndex]);
    }
}

// For example "当期純損失" is looked up as "当期純利益", while a name outside the list is returned
// unchanged.
std::string ReasonSearchName(std::string name) {
    for (std::string_view netIncome : kNetIncomeNames) {
        if (name == netIncome) return std::string(kNetIncomeReason);
    }
    return name;
}

}  // namespace

std::string KrRendoIniPath() {
    return Env().UserTempDir + "/KrRendo.ini";
}

// The list has no fixed room: every source equity account is taken, since dropping one would
// silently leave its balances out of the statement.
bool THojinZeiKabunusiSihonHendouKeisansyo::LoadAccounts() {
    Accounts.clear();
    SourcesConnection = 0;
    return RunLoad([this] {
        std::unique_ptr<db::Query> list = db::NewUserQuery(kAccountListSql);
        std::unique_ptr<db::Query> master = db::NewUserQuery(kMasterNameSql);
        std::string previousGroup;
        int sequence = 0;
        list->Open();
        while (list->Next()) {
            const std::string group = list->AsString("KGROUP");
            const int subRec = list->AsInteger("SUBREC");
            if (group != previousGroup) {
                previousGroup = group;
                sequence = 1;
            }
            std::string name = RemoveBlanks(list->AsString("KNAME1"));
            if (name.empty()) name = MasterName(*master, group, subRec);
            if (name.empty()) continue;
            Accounts.push_back({group + std::to_string(subRec), name, "", -1,
                                group + std::to_string(sequence), group, subRec});
            ++sequence;
        }
        list->Close();
    });
}

bool THojinZeiKabunusiSihonHendouKeisansyo::LoadReasons() {
    Reasons.clear();
    SourcesConnection = 0;
    return RunLoad([this] {
        std::unique_ptr<db::Query> count = db::NewUserQuery(kReasonCountSql);
        count->Open();
        if (count->Next()) Reasons.reserve(static_cast<size_t>(count->AsInteger("RECCNT")));
        count->Close();
        std::unique_ptr<db::Query> list = db::NewUserQuery(kReasonListSql);
        list->Open();
        while (list->Next()) {
            THojinZeiWariateItem reason;
            reason.Key = std::to_string(list->AsInteger("REC"));
            reason.SourceName = list->AsString("JIYUU");
            Reasons.push_back(reason);
        }
        list->Close();
    });
}

bool THojinZeiKabunusiSihonHendouKeisansyo::LoadSources() {
    if (!LoadAccounts() || !LoadReasons()) return false;
    SourcesConnection = db::DM().IBDatabaseDAT.ConnectionId();
    return true;
}

void THojinZeiKabunusiSihonHendouKeisansyo::LoadAssignments() {
    const IniFile ini(KrRendoIniPath());
    // Without a stored flag the value is 1, so the statement is made by default.
    MakeFlag = ini.ReadInteger(kEquitySettingsSection, kMakeFlagKey, 1);
    ReadLines(ini, kAccountKeyPrefix, EquityAccountTable, EquityAccountIndex, Accounts);
    ReadLines(ini, kReasonKeyPrefix, ChangeReasonTable, ChangeReasonIndex, Reasons);
}

void THojinZeiKabunusiSihonHendouKeisansyo::SaveAssignments() {
    // The make flag is written on every save, even when no line has an assignment.
    KeyValues values{{kMakeFlagKey, std::to_string(MakeFlag)}};
    AddAssignedLines(kAccountKeyPrefix, EquityAccountTable, Accounts, values);
    AddAssignedLines(kReasonKeyPrefix, ChangeReasonTable, Reasons, values);
    IniFile(KrRendoIniPath()).WriteStrings(kEquitySettingsSection, values);
}

void THojinZeiKabunusiSihonHendouKeisansyo::AssignByName() {
    // Accounts are looked up under their own name; only the reasons have names that are mapped to
    // another.
    AssignLines(Accounts, EquityAccountTable, EquityAccountIndex, kUnassignedAccountIndex,
                [](std::string name) { return name; });
    AssignLines(Reasons, ChangeReasonTable, ChangeReasonIndex, kUnassignedReasonIndex,
                ReasonSearchName);
}

}  // namespace kerna
