#include "taxdata/ChukihyoRendoIO.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Currency.h"
#include "common/Date.h"
#include "common/TextLines.h"
#include "db/AccReg.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "export/XMLSaveDoc.h"

namespace kerna {
namespace {

constexpr int kReadMode = 2;

constexpr const char* kSelectEntries =
    "SELECT FRENDO_ID,FXBRL_KEY,FROW_NO,FTYPE,FVALUE "
    "FROM KESSAN_CHUKIHYO_RENDO "
    "WHERE FRENDO_ID=:FRENDO_ID "
    "ORDER BY FROW_NO,FXBRL_KEY";

// The day counts of 0001-01-01 and 9999-12-31, the range of the stored date-time values.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

// A decimal or exponent number with optional blanks around it; nothing for any other text.
std::optional<double> ParseFloat(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::nullopt;
    std::string_view body(text.data() + begin, text.find_last_not_of(' ') + 1 - begin);
    if (body.front() == '+' && body.size() > 1 && body[1] != '-') body.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc{} || end != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatWholeAmount(const std::string& text) {
    return std::to_string(Currency::Parse(text).value_or(Currency{}).RoundToYen());
}

// The fraction of a day count is the time of day, so the date is its whole part.
std::string FormatDayCount(const std::string& text) {
    double days = ParseFloat(text).value_or(0);
    if (days < kFirstDay || days >= kLastDay + 1) days = 0;
    const Date date{std::chrono::sys_days(kZeroDate) +
                    std::chrono::days(static_cast<int64_t>(std::trunc(days)))};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

// Fifteen significant digits, no trailing zeros.
std::string FormatRatio(const std::string& text) {
    const double value = ParseFloat(text).value_or(0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value);
    return buffer;
}

// A text value keeps one "Line" per line; any other value is one "Line" of its lines, each
// ended by CR LF.
void WriteValueLines(TXmlSaveDoc& doc, TXmlNode* element, const TChukihyoRendoRec& row,
                     const std::string& formatted) {
    const std::vector<std::string> lines = SplitLines(formatted);
    if (row.ValueType == "文字") {
        for (const std::string& line : lines) doc.AddTextNode(element, "Line", line);
        return;
    }
    doc.AddTextNode(element, "Line", JoinLines(lines));
}

}  // namespace

void TChukihyoRendoIO::LoadRows(int linkId, int mode) {
    LinkId = static_cast<uint8_t>(linkId);
    Mode = static_cast<uint8_t>(mode);
    Rows.clear();
    Count = 0;
    if (Mode != kReadMode) return;
    Rows.reserve(kNotesRowCount);
    ReadValues();
    Rows.resize(static_cast<size_t>(Count));
}

bool TChukihyoRendoIO::ReadValues() {
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDAT);
    bool done = true;
    try {
        own.Start();
        db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT, kSelectEntries);
        query.SetInteger("FRENDO_ID", LinkId);
        query.Open();
        while (query.Next()) {
            const TChukihyoRendoRec* known = FindByKey(query.AsString("FXBRL_KEY"));
            if (known == nullptr) continue;
            TChukihyoRendoRec row = *known;
            row.NoteValue = query.IsNull("FVALUE") ? "" : query.AsString("FVALUE");
            AddWithAncestors(row);
        }
        query.Close();
    } catch (const std::exception&) {
        // An older data without the table, or a lost connection: what was read is written.
        done = false;
    }
    own.CommitQuietly();
    return done;
}

TChukihyoRendoRec TChukihyoRendoIO::GetRow(int index) const {
    return Rows.at(static_cast<size_t>(index));
}

// The whole chain up to the root comes in, not only NestLevel ancestors: the share counts under
// a subscription-rights item and the transaction items sit deeper in the taxonomy than in the
// file, and their group element would otherwise be missing.
void TChukihyoRendoIO::AddWithAncestors(const TChukihyoRendoRec& row) {
    std::vector<TChukihyoRendoRec> chain{row};
    for (const TChukihyoRendoRec* parent = FindByRowId(row.ParentId);
         parent != nullptr && parent->Depth > 0; parent = FindByRowId(parent->ParentId)) {
        chain.insert(chain.begin(), *parent);
        chain.front().NoteValue.clear();
    }
    for (const TChukihyoRendoRec& entry : chain) {
        if (entry.XbrlKey.empty() || HasKey(entry.XbrlKey)) continue;
        Rows.push_back(entry);
        ++Count;
    }
}

std::string TChukihyoRendoIO::FormatNoteValue(const TChukihyoRendoRec& row) const {
    const std::string& value = row.NoteValue;
    if (value.empty()) return "";
    const std::string& type = row.ValueType;
    if (type == "文字") return value;
    if (type == "金額" || type == "株") return FormatWholeAmount(value);
    if (type == "日付") return FormatDayCount(value);
    if (type == "割合") return FormatRatio(value);
    return "";
}

bool TChukihyoRendoIO::Belongs(const TChukihyoRendoRec& row) const {
    return row.LinkId == 0 || row.LinkId == LinkId;
}

const TChukihyoRendoRec* TChukihyoRendoIO::FindByKey(const std::string& xbrlKey) const {
    for (const TChukihyoRendoRec& row : NotesTaxonomy()) {
        if (Belongs(row) && row.XbrlKey == xbrlKey) return &row;
    }
    return nullptr;
}

const TChukihyoRendoRec* TChukihyoRendoIO::FindByRowId(const std::string& rowId) const {
    for (const TChukihyoRendoRec& row : NotesTaxonomy()) {
        if (Belongs(row) && row.RowId == rowId) return &row;
    }
    return nullptr;
}

bool TChukihyoRendoIO::HasKey(const std::string& xbrlKey) const {
    for (const TChukihyoRendoRec& row : Rows) {
        if (row.XbrlKey == xbrlKey) return true;
    }
    return false;
}

std::string ReadNotesTemplate() {
    return std::get<std::string>(
        db::ReadAccReg("法人決算書", "個別注記表テンプレート", "文字", ""));
}

namespace {

// The element of the nearest written ancestor one nest level up. The entries come by row number
// and then key, so a member can follow another group's items: the last element of a level would
// be the wrong parent.
TXmlNode* ParentElement(const TChukihyoRendoIO& io, const TChukihyoRendoRec& row,
                        const std::map<std::string, TXmlNode*>& written, TXmlNode* list) {
    for (const TChukihyoRendoRec* up = io.FindByRowId(row.ParentId); up != nullptr;
         up = io.FindByRowId(up->ParentId)) {
        if (up->NestLevel >= row.NestLevel) continue;
        const auto found = written.find(up->RowId);
        if (found != written.end()) return found->second;
    }
    return list;
}

}  // namespace

void WriteNotesTable(TXmlSaveDoc& doc, TXmlNode* dataNode, const TChukihyoRendoIO& io) {
    TXmlNode* list = doc.AddNode(dataNode, "ListNotesNonConsolidated");
    std::map<std::string, TXmlNode*> written;
    for (const TChukihyoRendoRec& row : io.Rows) {
        TXmlNode* element = doc.AddNode(ParentElement(io, row, written, list), row.XbrlKey);
        written[row.RowId] = element;
        if (!row.NoteValue.empty()) WriteValueLines(doc, element, row, io.FormatNoteValue(row));
    }
}

}  // namespace kerna
