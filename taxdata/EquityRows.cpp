#include "taxdata/EquityRows.h"

#include <algorithm>
#include <map>

#include "common/MessageService.h"
#include "db/AccReg.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "export/XMLSaveDoc.h"
#include "taxdata/EquityTables.h"
#include "taxdata/HojinZeiItem.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna {
namespace {

// The statement groups of a corporation's equity section, each matched to a KGROUP.
constexpr std::string_view kEquityGroups[] = {"3100", "3150", "3200", "3220", "3300", "3320",
                                              "3340", "3360", "3370", "3400", "3500", "3600"};
// Retained earnings brought forward take the period's net income as the change reason with
// record number 4.
constexpr std::string_view kRetainedEarningsGroup = "3340";
// Kept as text because reason keys are texts; record numbers from the query are converted before
// they are compared with them.
constexpr std::string_view kNetIncomeReasonKey = "4";
// Fixed position of the net-income total line (group 8400) in a corporation's balance array.
constexpr size_t kNetIncomeLine = 45;

// MIN without GROUP BY returns one row even when nothing matches, with KCODE null. Finding a row
// is therefore not enough to know that a code exists.
constexpr const char* kAccountCodeSql =
    "SELECT MIN(K.KCODE) AS KCODE FROM EXTERKS K3 "
    "INNER JOIN KAMOKUMST K ON (K3.REC=K.EXT1_KS) "
    "WHERE (K3.KGROUP=:KGROUP) AND (K3.SUBREC=:SUBREC)";
constexpr const char* kChangeAmountsSql =
    "SELECT H1.REC, H2.GROUPM1, H2.KINGAKU FROM KES_HENDOUKEISAN H1 "
    "INNER JOIN KES_HENDOUKAMOKU H2 ON (H1.REC=H2.REC) "
    "WHERE H2.GROUPM1=:GROUPM1 AND H2.SUBREC=:SUBREC "
    "ORDER BY H1.REC";

constexpr const char* kInconsistentHead =
    "株主資本等変動計算書の[勘定科目]または[変動事由]の割り当てが正しく行われていません。\r"
    "（法人税のケルナでは、勘定科目ごとに使用できる変動事由は制限されています。）\r\r"
    "割り当て設定を見直して下さい。\r\r\r"
    "[エラー割り当て項目の情報 (財務 → ケルナ)]\r";

// Empty or unreadable text counts as zero, so a new row's blank amounts can be added to directly.
Currency AmountOf(const std::string& text) {
    return Currency::Parse(text).value_or(Currency());
}

// A sum of zero turns back into empty text: "500" plus -500 leaves "".
void AddAmount(std::string& text, Currency amount) {
    text = AmountText(AmountOf(text) + amount);
}

bool IsEquityGroup(const std::string& group) {
    return std::find(std::begin(kEquityGroups), std::end(kEquityGroups), group) !=
           std::end(kEquityGroups);
}

// Returns a pointer into equity.Reasons, valid as long as that list is not changed; nullptr when
// no reason has the key.
const THojinZeiWariateItem* FindReason(const THojinZeiKabunusiSihonHendouKeisansyo& equity,
                                       std::string_view key) {
    const auto found = std::find_if(equity.Reasons.begin(), equity.Reasons.end(),
                                    [key](const THojinZeiWariateItem& r) { return r.Key == key; });
    return found == equity.Reasons.end() ? nullptr : &*found;
}

// An unassigned change reason counts as "do not assign", which no restricted account accepts.
std::string TargetReasonName(const THojinZeiWariateItem& reason) {
    const int index = reason.AssignedIndex;
    if (index < 0 || index >= kChangeReasonCount) return std::string(kUnassignedName);
    return std::string(ChangeReasonTable[static_cast<size_t>(index)]);
}

// Finds the change with this target reason or appends one, so source reasons assigned to the same
// target share an amount. The reference holds only until the next change is appended to the row.
THojinZeiHendouJiyuuItemValue& ChangeFor(THojinZeiKabunusiSisanItemValue& row,
                                         const std::string& reasonName) {
    const auto found = std::find_if(
        row.Changes.begin(), row.Changes.end(),
        [&](const THojinZeiHendouJiyuuItemValue& c) { return c.ReasonName == reasonName; });
    if (found != row.Changes.end()) return *found;
    THojinZeiHendouJiyuuItemValue& change = row.Changes.emplace_back();
    change.ReasonName = reasonName;
    return change;
}

// One row per target account: source accounts assigned to the same target land in the same row.
// Appending another row can invalidate the returned reference, so it must not be kept from one
// balance element to the next.
THojinZeiKabunusiSisanItemValue& RowFor(std::vector<THojinZeiKabunusiSisanItemValue>& rows,
                                        const std::string& accountName) {
    const auto found = std::find_if(
        rows.begin(), rows.end(),
        [&](const THojinZeiKabunusiSisanItemValue& r) { return r.AccountName == accountName; });
    if (found != rows.end()) return *found;
    THojinZeiKabunusiSisanItemValue& row = rows.emplace_back();
    row.AccountName = accountName;
    return row;
}

bool HasAccountCode(db::Query& query, const std::string& group, int subRec) {
    query.SetString("KGROUP", group);
    query.SetInteger("SUBREC", subRec);
    query.Open();
    const bool found = query.Next() && !query.IsNull("KCODE");
    // Closed before returning because the same query object is opened again, with new parameters,
    // for the next element.
    query.Close();
    return found;
}

void CollectRows(const THojinZeiKabunusiSihonHendouKeisansyo& equity, const TZaimuDataLoad& data,
                 std::vector<THojinZeiKabunusiSisanItemValue>& rows) {
    rows.clear();
    EquityRowCollector collector(equity, data, rows);
    std::map<std::string, int> counters;
    // QSort gives the order and IDX the position in Balance. Rows are created as their accounts
    // first turn up, so this order also decides the order of rows in the statement.
    for (const TQSORT& sorted : data.QSort) {
        const TBALANCE& element = data.Balance.at(static_cast<size_t>(sorted.IDX));
        if (!IsEquityGroup(element.GROUPM1)) continue;
        // Each group counts its own elements from 1.
        int& counter = counters.try_emplace(element.GROUPM1, 1).first->second;
        collector.AddEquityRow(counter, element);
        // Counts up even when AddEquityRow added nothing; otherwise an unassigned account would
        // shift the later elements of its group onto the wrong source accounts.
        ++counter;
    }
}

std::string InconsistencyMessage(const THojinZeiKabunusiSisanItemValue& row,
                                 const THojinZeiHendouJiyuuItemValue& change) {
    return kInconsistentHead + ("勘定科目: " + row.SourceAccount + " → " + row.AccountName) + "\r" +
           ("変動事由: " + change.SourceReason + " → " + change.ReasonName) + "\r" +
           ("金額: " + change.ChangeAmount + " 円");
}

// The first used pair the target application does not accept is shown; the result is then 9.
BuildResult CheckRows(const std::vector<THojinZeiKabunusiSisanItemValue>& rows) {
    for (const THojinZeiKabunusiSisanItemValue& row : rows) {
        // Unused rows are not written, so a pair that is not accepted does not matter there.
        if (row.Used == 0) continue;
        for (const THojinZeiHendouJiyuuItemValue& change : row.Changes) {
            if (IsAllowedPair(row.AccountName, change.ReasonName)) continue;
            ShowMessage(MsgKind::Warning, InconsistencyMessage(row, change));
            return BuildResult::EquityInconsistent;
        }
    }
    return BuildResult::Done;
}

}  // namespace

// Keeps references to all three arguments, so they must outlive the collector. Both queries are
// created once here and reused for each element with new parameters.
EquityRowCollector::EquityRowCollector(const THojinZeiKabunusiSihonHendouKeisansyo& equity,
                                       const TZaimuDataLoad& data,
                                       std::vector<THojinZeiKabunusiSisanItemValue>& rows)
    : equity_(equity),
      data_(data),
      rows_(rows),
      accountCode_(db::NewUserQuery(kAccountCodeSql)),
      changeAmounts_(db::NewUserQuery(kChangeAmountsSql)) {}

// Defined here because the header only declares db::Query, and destroying the unique_ptr members
// needs the complete type.
EquityRowCollector::~EquityRowCollector() = default;

void EquityRowCollector::AddEquityRow(int counter, const TBALANCE& element) {
    // Group and counter joined as text: the second element of group 3340 looks for the key
    // "33402".
    const std::string sequenceKey = element.GROUPM1 + std::to_string(counter);
    const auto account =
        std::find_if(equity_.Accounts.begin(), equity_.Accounts.end(),
                     [&](const THojinZeiWariateItem& a) { return a.SequenceKey == sequenceKey; });
    if (account == equity_.Accounts.end()) return;
    const int index = account->AssignedIndex;
    // The index is checked before it is used on EquityAccountTable; kUnassignedAccountIndex and
    // anything above it mean that no target account was chosen.
    if (index < 0 || index >= kUnassignedAccountIndex) return;

    THojinZeiKabunusiSisanItemValue& row =
        RowFor(rows_, std::string(EquityAccountTable[static_cast<size_t>(index)]));
    row.SourceAccount = account->SourceName;
    // Balances are added, not set, since an earlier element may already have filled this row.
    AddAmount(row.PreviousBalance, element.ZENZAN);
    AddChangeReasons(row, account->SubRec, element);
    AddAmount(row.CurrentBalance, element.ZANDAKA);
    // With no changes listed, the total is the difference of the balances: 1000 before and 1500
    // now give 500. It is taken from the row's running balances, so this must come after the
    // current balance has been added.
    if (row.Changes.empty()) {
        row.TotalChanges = AmountText(AmountOf(row.CurrentBalance) - AmountOf(row.PreviousBalance));
    }
    if (!row.PreviousBalance.empty() || !row.TotalChanges.empty() || !row.CurrentBalance.empty()) {
        row.Used = 1;
    }
}

// Adds one element's changes to the row and their sum to TotalChanges. The two early returns add
// nothing, and AddEquityRow then derives the total from the balances if the row has no changes at
// all.
void EquityRowCollector::AddChangeReasons(THojinZeiKabunusiSisanItemValue& row, int subRec,
                                          const TBALANCE& element) {
    if (IsFreeAccount(row.AccountName)) return;
    if (!HasAccountCode(*accountCode_, element.GROUPM1, subRec)) return;

    Currency sum;
    db::Query& query = *changeAmounts_;
    query.SetString("GROUPM1", element.GROUPM1);
    query.SetInteger("SUBREC", subRec);
    query.Open();
    while (query.Next()) {
        const THojinZeiWariateItem* reason =
            FindReason(equity_, std::to_string(query.AsInteger("REC")));
        // A record without a loaded reason is left out of both the changes and the sum, so the
        // total stays in step with the listed amounts.
        if (reason == nullptr) continue;
        const Currency amount = query.AsCurrency("KINGAKU");
        THojinZeiHendouJiyuuItemValue& change = ChangeFor(row, TargetReasonName(*reason));
        change.SourceReason = reason->SourceName;
        AddAmount(change.ChangeAmount, amount);
        sum += amount;
    }
    query.Close();

    // Net income is not taken from the change query but from a fixed line of the balance array;
    // at() throws if the array is shorter. The entry is made even for a zero amount, so the row
    // then counts as having changes and its total comes from these sums.
    if (element.GROUPM1 == kRetainedEarningsGroup) {
        if (const THojinZeiWariateItem* netIncome = FindReason(equity_, kNetIncomeReasonKey)) {
            const Currency amount = data_.Balance.at(kNetIncomeLine).ZANDAKA;
            AddAmount(ChangeFor(row, TargetReasonName(*netIncome)).ChangeAmount, amount);
            sum += amount;
        }
    }
    // Added once per element, after all its changes: 300, -100 and a net income of 500 raise the
    // total by 700.
    AddAmount(row.TotalChanges, sum);
}

BuildResult MakeEquityRows(const TZaimuDataLoad& data,
                           std::vector<THojinZeiKabunusiSisanItemValue>& rows, int& equityFlag,
                           const THojinZeiKabunusiSihonHendouKeisansyo* read) {
    THojinZeiKabunusiSihonHendouKeisansyo equity;
    if (read && read->SourcesConnection != 0 &&
        read->SourcesConnection == db::DM().IBDatabaseDAT.ConnectionId()) {
        equity.Accounts = read->Accounts;
        equity.Reasons = read->Reasons;
    } else {
        // A failed load has shown its message; the statement is built from what was loaded.
        equity.LoadAccounts();
        equity.LoadReasons();
    }
    equity.LoadAssignments();
    equityFlag = equity.MakeFlag;
    if (equity.MakeFlag == 0) return BuildResult::Done;

    db::OwnTransaction own(db::DM().IBTransactionDAT);
    own.Start();
    CollectRows(equity, data, rows);
    own.Commit();
    return CheckRows(rows);
}

// Does not look at the equity flag: calling it writes the statement node and its "Select" even
// when no row is used. Within an item the previous balance comes first, then the total and the
// single changes, then the current balance.
void WriteEquityStatement(TXmlSaveDoc& doc, TXmlNode* dataNode,
                          const std::vector<THojinZeiKabunusiSisanItemValue>& rows) {
    TXmlNode* statement = doc.AddNode(dataNode, "StatementChangesNetAssets");
    doc.AddTextNode(statement, "Select", "1");
    for (const THojinZeiKabunusiSisanItemValue& row : rows) {
        if (row.Used == 0) continue;
        TXmlNode* item = doc.AddNode(statement, "ChangesNetAssetsItem");
        doc.AddTextNode(item, "AccountList", row.AccountName);
        doc.AddTextNode(item, "BalanceEndPreviousPeriod", row.PreviousBalance);
        TXmlNode* changes = doc.AddNode(item, "ChangesItemsDuringPeriod");
        doc.AddTextNode(changes, "TotalChangesItemsDuringPeriod", row.TotalChanges);
        for (const THojinZeiHendouJiyuuItemValue& change : row.Changes) {
            TXmlNode* changeNode = doc.AddNode(changes, "ChangesItem");
            doc.AddTextNode(changeNode, "Reason", change.ReasonName);
            doc.AddTextNode(changeNode, "Amount", change.ChangeAmount);
        }
        doc.AddTextNode(item, "BalanceEndCurrentPeriod", row.CurrentBalance);
    }
}

}  // namespace kerna
