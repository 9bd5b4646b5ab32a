#pragma once
// The rows of the equity-change statement: collected from the balance array with the saved
// assignments, checked against the pairs the target application accepts, and written under
// "DATA". Amounts are amount texts (whole yen, empty for zero) and add up through their texts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "aggregation/ComRendo.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna::db {
class Query;
}

namespace kerna {

class TXmlNode;
class TXmlSaveDoc;

// One change of a row, one per target change reason.
struct THojinZeiHendouJiyuuItemValue {
    std::string SourceReason;  // the source change reason's name
    std::string ReasonName;    // the target change reason's name
    std::string ChangeAmount;
};

// One row of the statement, one per target account.
struct THojinZeiKabunusiSisanItemValue {
    uint8_t Used = 0;           // 1 when one of the three amounts is not zero: written
    std::string SourceAccount;  // the source account of the last balance element mapped here
    std::string AccountName;    // the target account's name
    std::string PreviousBalance;
    std::string TotalChanges;
    std::vector<THojinZeiHendouJiyuuItemValue> Changes;
    std::string CurrentBalance;
};

// Adds balance elements to the rows of one statement by the assignments of a loaded builder.
// Runs its queries on the user database's main transaction, which the caller has started.
class EquityRowCollector {
  public:
    EquityRowCollector(const THojinZeiKabunusiSihonHendouKeisansyo& equity,
                       const TZaimuDataLoad& data,
                       std::vector<THojinZeiKabunusiSisanItemValue>& rows);
    ~EquityRowCollector();
    EquityRowCollector(const EquityRowCollector&) = delete;
    EquityRowCollector& operator=(const EquityRowCollector&) = delete;

    // The counter-th element of a statement group goes to the counter-th source account of
    // that KGROUP; an unassigned account adds nothing.
    void AddEquityRow(int counter, const TBALANCE& element);
    // The element's change reasons; none for a target account that accepts every reason.
    void AddChangeReasons(THojinZeiKabunusiSisanItemValue& row, int subRec,
                          const TBALANCE& element);

  private:
    const THojinZeiKabunusiSihonHendouKeisansyo& equity_;
    const TZaimuDataLoad& data_;
    std::vector<THojinZeiKabunusiSisanItemValue>& rows_;
    std::unique_ptr<db::Query> accountCode_;
    std::unique_ptr<db::Query> changeAmounts_;
};

// Loads a builder of its own (database and settings file), sets equityFlag to its MakeFlag and,
// when that is 1, collects the rows of the balance elements in print order and checks them.
// The accounts and reasons are taken from read when it read them on the current connection
// (the data's opening read them), else read here; the assignments always come from the file.
// Returns Done, or EquityInconsistent after a warning for the first pair the target
// application does not accept.
// Database errors while collecting pass on.
BuildResult MakeEquityRows(const TZaimuDataLoad& data,
                           std::vector<THojinZeiKabunusiSisanItemValue>& rows, int& equityFlag,
                           const THojinZeiKabunusiSihonHendouKeisansyo* read = nullptr);

// "StatementChangesNetAssets" under dataNode with the used rows.
void WriteEquityStatement(TXmlSaveDoc& doc, TXmlNode* dataNode,
                          const std::vector<THojinZeiKabunusiSisanItemValue>& rows);

}  // namespace kerna
