#include "wizard/CatalogueList.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/AppEnvironment.h"
#include "db/DataSettings.h"
#include "selection/DataInfomation.h"
#include "selection/DataKensaku.h"
#include "selection/DataListFilter.h"
#include "selection/DataSentaku.h"
#include "selection/DataState.h"
#include "selection/FolderCheck.h"
#include "selection/SelectionParams.h"
#include "wizard/MessageCapture.h"
#include "wizard/PageRules.h"

namespace kerna {
namespace {

constexpr const char* kNotFetchedState = "共有未取得";
constexpr const char* kFreeState = "使用可";

// This count, the fields in LineOf and both heads belong together. The CSV head is plain text, so
// the compiler does not notice when it falls out of step.
constexpr size_t kColumns = 8;
using Line = std::array<std::string, kColumns>;

// The conditions the data selection applies for this program's parameter lines.
TDataKensakuRec ListConditions(int dataKindFilter) {
    const SelectionParams params = ParseSelectionParams(SelectionParameters(dataKindFilter));
    TDataKensakuRec conditions;
    conditions.Active = 1;
    conditions.DataType = params.DataType;
    conditions.CodeType = params.CodeType;
    conditions.Version = params.VersionText;
    conditions.VersionMode = params.VersionMode;
    return conditions;
}

// What the catalogue and the descriptor say of the data, before anything is opened.
CatalogueEntry EntryOf(const TDataListRec& row, TDataInfomation& descriptor) {
    CatalogueEntry entry{row, {}, {}};
    // This case and the next return before ReadIniFile, so their state comes from the catalogue
    // row alone and the descriptor is not read.
    if (row.NETDRIVE == 1 && row.KYOYULOCK == 0) {
        entry.Refusal = OneLine(kSharedNotFetched);
        entry.State = kNotFetchedState;
        return entry;
    }
    if (row.DATA_STATUS != 0) {
        entry.State = DataStateName(kDataBroken);
        entry.Refusal = StateRefusalText(kDataBroken);
        return entry;
    }
    TDataInfomationRec rec;
    descriptor.ReadIniFile(Env().ServerHost, row.WorkFolder, rec);
    entry.State = rec.Status == kDataFree ? kFreeState : DataStateName(rec.Status);
    return entry;
}

// The right is asked on the data's own database; its refusal box is not wanted here, a
// failure is.
bool MayUse(TDataInfomation& descriptor, const TDataListRec& row) {
    // Such a data is let through without asking for the right; EntryOf then gives it a refusal, so
    // it is listed with its reason.
    if (row.NETDRIVE == 1 && row.KYOYULOCK == 0) return true;
    // The capture lasts until the function returns and so covers the whole IsUseData call.
    const MessageCapture quiet(true);
    return descriptor.IsUseData(row.WorkFolder);
}

void Add(std::vector<CatalogueEntry>& entries, const TDataListRec& row,
         TDataInfomation& descriptor) {
    if (MayUse(descriptor, row)) entries.push_back(EntryOf(row, descriptor));
}

std::string Period(const TDataListRec& row) {
    return FormatDate(row.KISHU) + "～" + FormatDate(row.KIMATU);
}

Line LineOf(const CatalogueEntry& entry) {
    const TDataListRec& row = entry.Row;
    return {CatalogueRecText(row), row.DATACODE,
            row.ENTTEXT,           std::to_string(row.NENDO),
            Period(row),           db::DataTypeName(row.DATATYPE),
            row.VER_TEXT,          entry.State};
}

std::string Padded(const std::string& text, size_t width) {
    // The min keeps the unsigned subtraction from wrapping when the text is wider than width.
    // Widths are terminal columns: "区分" has 6 bytes but takes 4 columns, so a width of 10 adds 6
    // spaces.
    return text + std::string(width - std::min(width, DisplayWidth(text)), ' ');
}

// A spreadsheet takes a field that begins with one of these for a formula (a company name could
// run a command there); a quote in front keeps it text.
constexpr std::string_view kFormulaLeads = "=+-@\t\r";

std::string CsvField(const std::string& field) {
    const bool formulaLike = !field.empty() && kFormulaLeads.find(field[0]) != std::string::npos;
    std::string text = formulaLike ? "'" + field : field;
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The length of the UTF-8 sequence that starts with lead, and its code point.
char32_t Decode(std::string_view text, size_t at, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A stray continuation byte (0x80 to 0xBF) or a sequence cut off by the end of the text counts
    // as one byte, so the caller still moves forward and nothing is read past the end.
    if (lead < 0x80 || lead < 0xC0 || at + length > text.size()) {
        length = 1;
        return lead;
    }
    // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For
    // E5 8C BA this gives 5, then 0x14C, then 0x533A.
    char32_t code = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

// Half-width katakana (from U+FF61) lie outside these ranges and count as one column.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::optional<std::vector<CatalogueEntry>> OperatorCatalogue(int dataKindFilter,
                                                             TDataInfomation& descriptor) {
    TDataSentakuListCtl ctl;
    ctl.Mode = Env().ConnectionMode;
    ctl.SetDataPlace(0);
    // A failed read gives nullopt, while a catalogue without matching rows gives an empty vector;
    // callers tell the two apart.
    if (!ctl.Execute(0, kSortRec, {}, false)) return std::nullopt;
    std::vector<CatalogueEntry> entries;
    const TDataKensakuRec conditions = ListConditions(dataKindFilter);
    // FilterRows returns indexes into ctl.DataList, so the list must not change during the loop.
    for (const int32_t index : FilterRows(conditions, ctl.DataList)) {
        const TDataSentakuRec& row = ctl.DataList[static_cast<size_t>(index)];
        if (IsFreeArea(row)) continue;
        Add(entries, row, descriptor);
        // Members are asked for one by one, so a member can be listed even when its parent was
        // left out.
        for (const TDataListRec& member : row.Child) Add(entries, member, descriptor);
    }
    return entries;
}

std::string CatalogueTable(const std::vector<CatalogueEntry>& entries) {
    // The head is the first line, so its words count towards the column widths too.
    std::vector<Line> lines{
        {"REC", "コード", "データ名", "年度", "会計期間", "区分", "バージョン", "状態"}};
    for (const CatalogueEntry& entry : entries) lines.push_back(LineOf(entry));
    std::array<size_t, kColumns> widths{};
    for (const Line& line : lines) {
        for (size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(line[c]));
    }
    std::string text;
    for (const Line& line : lines) {
        std::string out;
        // The last column is added without padding, so lines do not end in filler spaces.
        for (size_t c = 0; c + 1 < kColumns; ++c) out += Padded(line[c], widths[c]) + "  ";
        text += out + line[kColumns - 1] + "\n";
    }
    return text;
}

std::string CatalogueCsv(const std::vector<CatalogueEntry>& entries) {
    std::string text = "REC,CODE,NAME,YEAR,PERIOD,KIND,VERSION,STATE\r\n";
    for (const CatalogueEntry& entry : entries) {
        const Line line = LineOf(entry);
        for (size_t c = 0; c < kColumns; ++c) text += (c ? "," : "") + CsvField(line[c]);
        text += "\r\n";
    }
    return text;
}

std::string CatalogueRecText(const TDataListRec& row) {
    if (row.GASSAN != kGassanMember) return std::to_string(row.REC);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d", row.REC, row.ROWNO);
    return text;
}

std::string CatalogueFileName(const TDataListRec& row) {
    char rec[32];
    // The digits are a minimum: REC 12345 is written in full. Two ints and the dash need at most
    // 23 characters, so the buffer is large enough.
    if (row.GASSAN == kGassanMember) {
        std::snprintf(rec, sizeof rec, "%04d-%02d", row.REC, row.ROWNO);
    } else {
        std::snprintf(rec, sizeof rec, "%04d", row.REC);
    }
    // The cut counts bytes and may split a character, which does no harm because every non-ASCII
    // byte becomes '_' below.
    std::string code = row.DATACODE.substr(0, 64);
    for (char& c : code) {
        const bool kept =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        // Slashes and dots are replaced as well, so the code cannot add a folder to the path:
        // "A/12.3" becomes "A_12_3", and "区" becomes three underscores.
        if (!kept) c = '_';
    }
    return std::string(rec) + "_" + code + "_" + std::to_string(row.NENDO) + ".xml";
}

size_t DisplayWidth(std::string_view utf8) {
    size_t width = 0;
    // Decode sets length to at least 1, so the loop ends on malformed text too.
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        const char32_t c = Decode(utf8, at, length);
        width += IsWide(c) ? 2 : 1;
        at += length;
    }
    return width;
}

}  // namespace kerna
