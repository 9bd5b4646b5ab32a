#include "taxdata/RiekiSyobun.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
#include <variant>

#include "db/AccReg.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "export/DataExportError.h"
#include "export/ReadSetting.h"
#include "export/TextRules.h"
#include "export/XMLSaveDoc.h"
#include "taxdata/HojinZeiItem.h"
#include "taxdata/TaxDataErrors.h"

namespace kerna {
namespace {

constexpr const char* kFacilityGroup = "施設別決算書";
constexpr const char* kStatementGroup = "決算書";
// The facility settings are kept per facility; 0 is the corporation as a whole.
constexpr int kWholeCorporation = 0;
// Stored years count from here, so year 1 is 1989 and year 31 is 2019.
constexpr int kFirstReportYear = 1988;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The index is not checked and must be 0 to 9. ReadSection passes 1 to N - 1, so a section array
// may have at most ten entries.
std::string FullWidthDigit(size_t n) {
    static const char* const kDigits[] = {"０", "１", "２", "３", "４",
                                          "５", "６", "７", "８", "９"};
    return kDigits[n];
}

// The stem "積立金取崩１￥" becomes the key "積立金取崩１￥(0)".
std::string FacilityKey(const std::string& stem) {
    return stem + "(" + std::to_string(kWholeCorporation) + ")";
}

std::string FacilityText(const std::string& stem, const std::string& defaultText) {
    // The type word must match the type taken from the variant, "文字" for a string and "金額" for
    // Currency; otherwise std::get throws.
    return std::get<std::string>(
        ReadSetting("", kFacilityGroup, FacilityKey(stem), defaultText, "文字"));
}

Currency FacilityAmount(const std::string& stem) {
    return std::get<Currency>(ReadSetting("", kFacilityGroup, FacilityKey(stem), "0", "金額"));
}

std::string StatementText(const std::string& code, const std::string& defaultText) {
    return std::get<std::string>(db::ReadAccReg(kStatementGroup, code, "文字", defaultText));
}

// Items 1.. of a section: the amount from "<stem>N￥(0)", the label from "<stem>N(0)", N the
// full-width item number; entry 0 gets the total and is flagged when some item is not zero.
template <size_t N>
void ReadSection(std::array<TRiekiSyobunItemValue, N>& section, const std::string& stem) {
    // The total and the flag are kept apart because items can cancel out: 500 and -500 give an
    // empty total, yet the flag is set and the section is written.
    Currency total;
    bool anyAmount = false;
    for (size_t item = 1; item < N; ++item) {
        const std::string key = stem + FullWidthDigit(item);
        const Currency amount = FacilityAmount(key + "￥");
        section[item].ItemAmount = AmountText(amount);
        section[item].ItemLabel = FacilityText(key, "");
        total += amount;
        anyAmount = anyAmount || amount != Currency();
    }
    // The total is summed from the amounts themselves and rounded once, not added up from the
    // rounded texts.
    section[0].ItemAmount = AmountText(total);
    section[0].Flag = anyAmount;
}

// An optional sign and decimal digits, nothing else.
std::optional<int> WholeNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over first.
    if (first != last && *first == '+') ++first;
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Trailing characters as in "12a", an empty text, a lone "+" and a number too large for int
    // all give no value.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

constexpr const char* kMeetingParts[] = {"総会年", "総会月", "総会日"};
constexpr const char* kAuditParts[] = {"監査年", "監査月", "監査日"};

// The meeting date is optional: a part that is not a number leaves it empty.
std::string MeetingDate() {
    std::optional<int> parts[3];
    // The default "0" is a valid number, so a date never entered passes the test below and
    // ReportDateText makes it empty.
    for (size_t i = 0; i < 3; ++i) parts[i] = WholeNumber(StatementText(kMeetingParts[i], "0"));
    if (!parts[0] || !parts[1] || !parts[2]) return "";
    return ReportDateText(*parts[0], *parts[1], *parts[2]);
}

// The audit date parts must be whole numbers; a cleared one stops the export for a correction.
std::string AuditDate() {
    int parts[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<int> part = WholeNumber(StatementText(kAuditParts[i], "0"));
        if (!part) {
            throw EDataExportError(
                std::string("決算書の設定「") + kAuditParts[i] + "」が整数ではありません。",
                kSettingToCorrectAdvice, kSettingToCorrectCode);
        }
        parts[i] = *part;
    }
    return ReportDateText(parts[0], parts[1], parts[2]);
}

struct OfficerTitles {
    std::string Chair, Director, Auditor;
};

// The titles of the data definition, on the main transaction the caller holds.
OfficerTitles ReadOfficerTitles() {
    db::TDM& dm = db::DM();
    db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                    "SELECT YAKUMEI1, YAKUMEI2, YAKUMEI3 FROM ACCDEF1");
    query.Open();
    OfficerTitles titles;
    // Without a row the three titles stay empty.
    if (query.Next()) {
        titles = {query.AsString("YAKUMEI1"), query.AsString("YAKUMEI2"),
                  query.AsString("YAKUMEI3")};
    }
    query.Close();
    return titles;
}

void ReadOfficers(TRiekiSyobunKeisansyoItemValue& value) {
    static const char* const kDirectors[] = {"理事１", "理事２", "理事３",
                                             "理事４", "理事５", "理事６"};
    static const char* const kAuditors[] = {"監査１", "監査２"};
    const OfficerTitles titles = ReadOfficerTitles();
    value.DirectorsDate = MeetingDate();
    for (size_t i = 0; i < std::size(kDirectors); ++i) {
        // The first director gets the title from YAKUMEI1 and the other five the one from
        // YAKUMEI2; both auditors below share YAKUMEI3.
        value.DirectorList[i] = {i == 0 ? titles.Chair : titles.Director,
                                 StatementText(kDirectors[i], "")};
    }
    value.AuditorsDate = AuditDate();
    for (size_t i = 0; i < std::size(kAuditors); ++i) {
        value.AuditorList[i] = {titles.Auditor, StatementText(kAuditors[i], "")};
    }
}

TRiekiSyobunKeisansyoItemValue ReadStatement(const TZaimuDataLoad& data) {
    TRiekiSyobunKeisansyoItemValue value;
    // at() throws when the balance array is too short to hold this line.
    const Currency yearEnd = data.Balance.at(kUnappropriatedLine).ZANDAKA;
    // A balance of exactly zero is not a loss and takes the profit texts.
    const bool loss = yearEnd < Currency();
    const std::string title = loss ? FacilityText("タイトル－", "損失金処理（案）")
                                   : FacilityText("タイトル＋", "利益処分（案）");
    const std::string section = loss ? FacilityText("利益金処分－", "【損失金処理額】")
                                     : FacilityText("利益金処分＋", "【利益処分額】");
    // The wording of the title setting decides, not the sign: a title without "利益" counts as a
    // loss even when the balance is positive.
    value.TitleKind = Contains(title, "利益") ? "利益" : "損失";
    value.Unappropriated = {false, "当期未処分利益", AmountText(yearEnd)};

    // The heading label is set here because ReadSection fills only the amount and the flag of
    // entry 0.
    value.Reversal[0].ItemLabel = "任意積立金取崩額";
    ReadSection(value.Reversal, "積立金取崩");
    value.ProfitItems[0].ItemLabel = "利益処分額";
    value.Deficit[0].ItemLabel = "損失処理額";
    // The section setting's wording picks the target, independently of the title. The default
    // "【損失金処理額】" lacks "利益", so the items go to Deficit. Both arrays must have the same type, or
    // the conditional could not yield the reference that ReadSection fills.
    ReadSection(Contains(section, "利益") ? value.ProfitItems : value.Deficit, "利益金処分");

    ReadOfficers(value);
    return value;
}

template <size_t N>
void WriteSection(TXmlSaveDoc& doc, TXmlNode* parent, const std::string& element,
                  const std::array<TRiekiSyobunItemValue, N>& section) {
    // A section in which every item was zero gets no element at all.
    if (!section[0].Flag) return;
    TXmlNode* node = doc.AddNodeAttrs(
        parent, element, {{"Label", section[0].ItemLabel}, {"Amount", section[0].ItemAmount}});
    for (size_t item = 1; item < N; ++item) {
        // Items whose text is empty, meaning zero after rounding, are left out one by one; a label
        // alone does not keep them.
        if (section[item].ItemAmount.empty()) continue;
        doc.AddTextNode(node, "Item", section[item].ItemAmount, "Label", section[item].ItemLabel);
    }
}

void WriteAmounts(TXmlSaveDoc& doc, TXmlNode* statement,
                  const TRiekiSyobunKeisansyoItemValue& value) {
    TXmlNode* amounts =
        doc.AddNode(statement, "AppropriationUnappropriatedRetainedEarningsEndYearAbstract");
    const TRiekiSyobunItemValue& yearEnd = value.Unappropriated;
    TXmlNode* line =
        doc.AddNodeAttrs(amounts, "UnappropriatedRetainedEarningsEndYear",
                         {{"Label", yearEnd.ItemLabel}, {"Amount", yearEnd.ItemAmount}});
    // The year-end balance appears twice, on the group and as its single "Item". Neither is tested
    // for zero, unlike the sections that follow.
    doc.AddTextNode(line, "Item", yearEnd.ItemAmount, "Label", yearEnd.ItemLabel);
    WriteSection(doc, amounts, "DispositionDeficit", value.Deficit);
    WriteSection(doc, amounts, "ReversalVoluntaryReserve", value.Reversal);
    WriteSection(doc, amounts, "Appropriations", value.ProfitItems);
}

// A name that consists only of blanks counts as no name.
bool HasName(const TYakuinItemValue& officer) {
    return !RemoveBlanks(officer.OfficerName).empty();
}

void WriteNotes(TXmlSaveDoc& doc, TXmlNode* statement,
                const TRiekiSyobunKeisansyoItemValue& value) {
    TXmlNode* notes = doc.AddNode(statement, "StatementAppropriationRetainedEarningsNotesAbstract");
    TXmlNode* directors = doc.AddNode(notes, "DirectorsReportAbstract");
    // The date is written even when it is empty.
    doc.AddTextNode(directors, "DirectorsReportingDate", value.DirectorsDate);
    for (const TYakuinItemValue& director : value.DirectorList) {
        // A director without a name gets no element, so the list may have fewer than six entries.
        if (!HasName(director)) continue;
        TXmlNode* node = doc.AddNode(directors, "Directors");
        doc.AddTextNode(node, "DirectorTitle", director.OfficerTitle);
        doc.AddTextNode(node, "DirectorName", director.OfficerName);
    }
    TXmlNode* auditors = doc.AddNode(notes, "AuditorsReportAbstract");
    doc.AddTextNode(auditors, "AuditorsReportingDate", value.AuditorsDate);
    for (const TYakuinItemValue& auditor : value.AuditorList) {
        // Here the element is added before the name is tested, so an auditor without a name leaves
        // an empty "Auditors" element.
        TXmlNode* node = doc.AddNode(auditors, "Auditors");
        if (!HasName(auditor)) continue;
        doc.AddTextNode(node, "AuditorTitle", auditor.OfficerTitle);
        doc.AddTextNode(node, "AuditorName", auditor.OfficerName);
    }
}

}  // namespace

std::string ReportDateText(int year, int month, int day) {
    char digits[40];
    // The precision is a minimum of two digits, so the length is six only when every part is 0 to
    // 99. A year of 123 or a negative part makes it longer and is rejected.
    std::snprintf(digits, sizeof digits, "%.2d%.2d%.2d", year, month, day);
    const std::string six(digits);
    if (six.size() != 6 || six.find_first_not_of("0123456789") != std::string::npos) return "";
    // The digit test above has ruled out negative values, so the casts to unsigned keep month and
    // day as they are.
    const std::chrono::year_month_day date{std::chrono::year{kFirstReportYear + year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // This rejects month or day 0 and days the month does not have: 31, 4, 30 gives "2019-04-30",
    // but 31, 2, 29 gives "" because 2019 is not a leap year.
    if (!date.ok()) return "";
    char text[40];
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d", kFirstReportYear + year, month, day);
    return text;
}

TRiekiSyobunKeisansyoItemValue MakeAppropriation(const TZaimuDataLoad& data) {
    // The transaction covers every settings read and the officer title query, which relies on it
    // being started.
    db::OwnTransaction own(db::DM().IBTransactionDAT);
    own.Start();
    try {
        TRiekiSyobunKeisansyoItemValue value = ReadStatement(data);
        own.Commit();
        return value;
    } catch (...) {
        // Default rows written before the failure are kept.
        own.CommitQuietly();
        // The original exception goes on to the caller, so the message about an audit date part is
        // not lost.
        throw;
    }
}

void WriteAppropriation(TXmlSaveDoc& doc, TXmlNode* dataNode,
                        const TRiekiSyobunKeisansyoItemValue& value) {
    TXmlNode* statement = doc.AddNode(dataNode, "StatementAppropriationRetainedEarnings");
    doc.AddTextNode(statement, "StatementTitle", value.TitleKind);
    doc.AddTextNode(statement, "StatementAppropriationRetainedEarningsAGMApprovalDate",
                    value.ApprovalDate);
    // The amounts are added before the notes, and this order of calls sets the order of the
    // elements under the statement.
    WriteAmounts(doc, statement, value);
    WriteNotes(doc, statement, value);
}

}  // namespace kerna
