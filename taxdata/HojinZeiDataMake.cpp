#include "taxdata/HojinZeiDataMake.h"

#include <algorithm>

#include "export/XMLSaveDoc.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna {

BuildResult THojinZeiDataMake::BuildData(TXmlSaveDoc& doc) {
    ResultCode = BuildResult::Started;
    MakeBalanceSheet();
    MakeIncomeStatement();
    if (CorporationKind == kCorporation) {
        MakeCostReport();
        if (EquityFlag == 1) {
            MakeEquityRows();
            if (ResultCode == BuildResult::EquityInconsistent) return ResultCode;
        }
        LoadNotesTemplate();
    } else if (CorporationKind == kMedicalCorporation) {
        MakeAppropriation();
    }

    Slots slots{};
    slots[0] = doc.AddNode(nullptr, "DATA");
    WriteStatement(doc, slots, "BalanceSheet", BSItems);
    WriteStatement(doc, slots, "IncomeStatement", PLItems);
    WriteStatement(doc, slots, "ScheduleCostGoodsManufactured", CostItems);
    WriteFurtherStatements(doc, slots[0]);
    return ResultCode;
}

void THojinZeiDataMake::MakeEquityRows() {
    ResultCode = kerna::MakeEquityRows(*this, EquityRows, EquityFlag, EquityRead);
}

void THojinZeiDataMake::LoadNotesTemplate() {
    NotesTemplate = ReadNotesTemplate();
    if (NotesTemplate != kKernaNotesTemplate) return;
    NotesIO.LoadRows(1, 2);
    ResultCode = BuildResult::Done;
}

void THojinZeiDataMake::MakeAppropriation() {
    Appropriation = kerna::MakeAppropriation(*this);
    ResultCode = BuildResult::Done;
}

void THojinZeiDataMake::WriteFurtherStatements(TXmlSaveDoc& doc, TXmlNode* data) const {
    if (CorporationKind == kCorporation) {
        if (EquityFlag == 1) WriteEquityStatement(doc, data, EquityRows);
        if (NotesTemplate == kKernaNotesTemplate) WriteNotesTable(doc, data, NotesIO);
    } else if (CorporationKind == kMedicalCorporation) {
        WriteAppropriation(doc, data, Appropriation);
    }
}

// Each item goes under the last group of the depth above it. An item whose depth has no group
// yet in this statement (an account whose code sorts ahead of its group's) goes under the
// deepest group this statement has written above it, at least under the statement element, and
// never under a group of an earlier statement.
void THojinZeiDataMake::WriteStatement(TXmlSaveDoc& doc, Slots& slots, const std::string& name,
                                       const std::vector<THojinZeiItemValue>& items) const {
    slots[1] = doc.AddNode(slots[0], name);
    std::fill(slots.begin() + 2, slots.end(), nullptr);
    for (const THojinZeiItemValue& item : items) {
        TXmlNode* parent = nullptr;
        for (int slot = std::min(item.Level + 1, static_cast<int>(slots.size()) - 1);
             parent == nullptr; --slot) {
            parent = slots[static_cast<size_t>(slot)];
        }
        if (item.IsItem) {
            doc.AddTextNode(parent, "Item", item.AmountText, "Label", item.LabelText);
            continue;
        }
        TXmlNode* group =
            doc.AddNodeAttrs(parent, item.ElementName,
                             {{"Label", item.LabelText},
                              {item.AmountText.empty() ? "" : "Amount", item.AmountText}});
        slots.at(static_cast<size_t>(item.Level) + 2) = group;
    }
}

}  // namespace kerna
