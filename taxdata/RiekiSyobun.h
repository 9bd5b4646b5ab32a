#pragma once
// The appropriation statement of a medical corporation (利益処分計算書, or 損失処理計算書 for a
// loss): its wording, amounts, officers and report dates read from the data's statement
// settings into one record, and that record written as
// "StatementAppropriationRetainedEarnings" under "DATA".

#include <array>
#include <string>

#include "aggregation/ComRendo.h"

namespace kerna {

class TXmlNode;
class TXmlSaveDoc;

// The total line of unappropriated retained earnings in the medical statements: the
// balancing line of net assets.
inline constexpr int kUnappropriatedLine = 19;

struct TRiekiSyobunItemValue {
    bool Flag = false;  // a section: some item is not zero
    std::string ItemLabel;
    std::string ItemAmount;  // whole yen, empty for zero
};

struct TYakuinItemValue {
    std::string OfficerTitle;
    std::string OfficerName;
};

struct TRiekiSyobunKeisansyoItemValue {
    std::string TitleKind;     // "利益" or "損失"
    std::string ApprovalDate;  // approval of the general meeting; always empty
    TRiekiSyobunItemValue Unappropriated;
    // Entry 0 is the section with its total, the others its items.
    std::array<TRiekiSyobunItemValue, 8> Deficit;
    std::array<TRiekiSyobunItemValue, 4> Reversal;
    std::array<TRiekiSyobunItemValue, 8> ProfitItems;
    std::string DirectorsDate;  // "yyyy-mm-dd" or empty
    std::array<TYakuinItemValue, 7> DirectorList;
    std::string AuditorsDate;  // "yyyy-mm-dd" or empty
    std::array<TYakuinItemValue, 2> AuditorList;
};

// Reads the statement from the opened user database (its main transaction, started here when
// not active and committed on the way out) and the year-end amount of data's balance array.
// Database errors pass on; an audit-date part that is not a whole number raises
// EDataExportError kSettingToCorrectCode, a notice the user corrects.
TRiekiSyobunKeisansyoItemValue MakeAppropriation(const TZaimuDataLoad& data);

// Appends "StatementAppropriationRetainedEarnings" under dataNode.
void WriteAppropriation(TXmlSaveDoc& doc, TXmlNode* dataNode,
                        const TRiekiSyobunKeisansyoItemValue& value);

// "yyyy-mm-dd" of the report date whose year counts from 1988, when the parts put together as
// two digits each form a valid date; empty otherwise.
std::string ReportDateText(int year, int month, int day);

}  // namespace kerna
