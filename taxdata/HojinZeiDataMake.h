#pragma once
// The tax data builder: walks the aggregated balance array in print order, collects the items of
// the balance sheet, the income statement and the statement of cost of goods manufactured, sorts
// them by code and writes them as the "DATA" part of the intermediate file.

#include <array>
#include <string>
#include <vector>

#include "aggregation/ComRendo.h"
#include "taxdata/ChukihyoRendoIO.h"
#include "taxdata/EquityRows.h"
#include "taxdata/HojinZeiItem.h"
#include "taxdata/RiekiSyobun.h"
#include "taxdata/StatementTables.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna {

class TXmlNode;
class TXmlSaveDoc;

class THojinZeiDataMake : public TZaimuDataLoad {
  public:
    // Collects and writes the statements under the document element of doc; returns
    // ResultCode. Raises EDataExportError code 2 for a walked element without print name but
    // with a balance.
    BuildResult BuildData(TXmlSaveDoc& doc);

    void MakeBalanceSheet();
    void MakeIncomeStatement();
    void MakeCostReport();
    // The equity-change statement's rows; ResultCode 9 when a pair is one the tax application
    // refuses (the warning has been shown).
    void MakeEquityRows();
    // The notes table's rows, when the data's template setting links them.
    void LoadNotesTemplate();
    void MakeAppropriation();

    // Collect one item into WorkItems; an "Item" with a zero amount is not collected.
    void AddTotalItem(const std::string& code, int level, bool isItem, Currency amount,
                      const std::string& label, const std::string& elementName);
    void AddAccountItem(const std::string& code, int level, bool isItem, bool negate,
                        const TBALANCE& element, const std::string& label,
                        const std::string& elementName);

    BuildResult ResultCode = BuildResult::Started;
    int CorporationKind = 0;
    int EquityFlag = 0;  // 1: write the equity-change statement
    // The equity lists read when the data was opened, if any (see MakeEquityRows).
    const THojinZeiKabunusiSihonHendouKeisansyo* EquityRead = nullptr;
    std::vector<THojinZeiItemValue> WorkItems;
    std::vector<THojinZeiItemValue> BSItems, PLItems, CostItems;
    std::vector<THojinZeiKabunusiSisanItemValue> EquityRows;
    TRiekiSyobunKeisansyoItemValue Appropriation;
    std::string NotesTemplate;
    TChukihyoRendoIO NotesIO;

  private:
    // The writer's element slots: 0 "DATA", 1 the statement, n + 2 the last group of depth n.
    using Slots = std::array<TXmlNode*, 10>;

    std::vector<THojinZeiItemValue> Collect(TaxStatement statement);
    void ApplyBalanceSheetLabels();
    void CollectElement(const StatementRow& row, const TBALANCE& element);
    void AddIncomeTax(const StatementRow& row, const TBALANCE& element);
    Currency PrintedBalance(bool negate, const TBALANCE& element) const;
    std::string AccountCode(const TBALANCE& element) const;
    std::vector<THojinZeiItemValue> SortedWorkItems() const;
    void WriteStatement(TXmlSaveDoc& doc, Slots& slots, const std::string& name,
                        const std::vector<THojinZeiItemValue>& items) const;
    // The statements that follow the three: equity changes and notes of a corporation, or the
    // appropriation of a medical corporation.
    void WriteFurtherStatements(TXmlSaveDoc& doc, TXmlNode* data) const;

    TaxStatement statement_ = TaxStatement::BalanceSheet;
    int incomeTaxesIndex_ = -1;  // the income-taxes section in WorkItems, once collected
    Currency incomeTaxesSum_;
};

}  // namespace kerna
