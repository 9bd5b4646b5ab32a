/*
 * Decides which rows of a data list pass its search conditions. FilterRows puts each row to
 * RowMatches and collects the indices of those that pass, so the result is valid only while the
 * row array keeps its order. RowMatches needs all of its tests to hold, and a condition left empty
 * or zero lets every row through.
 */
#include "selection/DataListFilter.h"

#include <cstdio>

#include "common/TextCase.h"
#include "selection/Blanks.h"
#include "selection/FullWidth.h"

namespace kerna {
namespace {

// DataType of the conditions for corporations and medical corporations together.
constexpr int kCorporations = -13;

bool DataTypeMatches(const TDataKensakuRec& c, const TDataListRec& row) {
    // CodeType plays no part for this value, nor for the other values up to 0, which let every row
    // pass.
    if (c.DataType == kCorporations) return row.DATATYPE == 1 || row.DATATYPE == 3;
    if (c.DataType <= 0) return true;
    if (c.CodeType != 0) return row.DATATYPE == c.DataType && row.CODETYPE == c.CodeType;
    return row.DATATYPE == c.DataType;
}

bool NameMatches(const TDataKensakuRec& c, const TDataListRec& row) {
    if (c.Name.empty()) return true;
    return FullWidthFolded(row.ENTTEXT).find(FullWidthFolded(c.Name)) != std::string::npos;
}

std::string VersionText(int major, int minor1) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", major, minor1);
    return text;
}

// Version numbers compare as numbers, so that 10.0 is not below 9.0 (as text it would be);
// a condition that is no "major.minor" compares as text.
bool AtLeast(const TDataListRec& row, const std::string& condition) {
    int major = 0;
    int minor1 = 0;
    // Catches a character after the second number: "9.0" fills two fields and compares as numbers,
    // while "9.0a" fills three and "9" only one, and both of these compare as text.
    char rest = 0;
    if (std::sscanf(condition.c_str(), "%d.%d%c", &major, &minor1, &rest) != 2) {
        return VersionText(row.VER_MAJOR, row.VER_MINOR1) >= condition;
    }
    // Under the condition 9.5 a row of 10.0 passes by its major number alone, and a row of 9.4
    // fails on the minor one.
    return row.VER_MAJOR > major || (row.VER_MAJOR == major && row.VER_MINOR1 >= minor1);
}

bool VersionMatches(const TDataKensakuRec& c, const TDataListRec& row) {
    if (c.Version.empty()) return true;
    switch (c.VersionMode) {
        case kVersionMajor:
            // Compared with the major number alone: "10" finds 10.0 and 10.2, while "10.0" finds
            // neither.
            return std::to_string(row.VER_MAJOR) == c.Version;
        case kVersionAtLeast:
            return AtLeast(row, c.Version);
        default:
            return VersionText(row.VER_MAJOR, row.VER_MINOR1) == c.Version;
    }
}

bool CodeMatches(const TDataKensakuRec& c, const TDataListRec& row) {
    const std::string code = TrimBlanks(c.Code);
    if (code.empty()) return true;
    // The condition "ab1" finds "AB123". A DATACODE shorter than the condition yields a shorter
    // piece and cannot match.
    return UpperAscii(row.DATACODE.substr(0, code.size())) == UpperAscii(code);
}

}  // namespace

// RowMatches does not ask this, so free rows are shown or hidden by the conditions like any other
// row.
bool IsFreeArea(const TDataListRec& row) {
    return row.ENTTEXT.empty() || row.ENTTEXT == "空き領域" || row.ENTTEXT == "新しい領域";
}

bool RowMatches(const TDataKensakuRec& c, const TDataListRec& row) {
    if (c.Active != 1) return true;
    return DataTypeMatches(c, row) && NameMatches(c, row) &&
           (c.Tanto == 0 || row.TANTOU == c.Tanto) && VersionMatches(c, row) && CodeMatches(c, row);
}

TDataSentakuRecDispArray FilterRows(const TDataKensakuRec& conditions,
                                    const TDataSentakuRecArray& rows) {
    TDataSentakuRecDispArray shown;
    shown.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (RowMatches(conditions, rows[i])) shown.push_back(static_cast<int32_t>(i));
    }
    return shown;
}

}  // namespace kerna
