#pragma once
// The fixed taxonomy of the notes table (個別注記表): one row per notes item, with its place in
// the item tree, its element name in the intermediate file and the type of its value.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kerna {

// One taxonomy row; NoteValue is empty in the fixed table and filled when the entries of a data
// are read.
struct TChukihyoRendoRec {
    int32_t LinkId = 0;     // linkage target; 0 = every target
    int32_t RowNo = 0;      // 0 to 178
    int32_t Depth = 0;      // depth in the item tree, 0 for the root row
    int32_t NestLevel = 0;  // depth of the element below "ListNotesNonConsolidated"
    std::string ParentId;   // RowId of the parent row, "" for the root
    std::string RowId;      // "ID-0", children "ID-0-1", grandchildren "ID-0-1-1", ...
    std::string Title;
    std::string XbrlKey;    // element name, also the key of the stored entries
    std::string ValueType;  // "文字", "金額", "株", "日付", "割合", or "－" for a group
    std::string NoteValue;
};

using TChukihyoRendoList = std::vector<TChukihyoRendoRec>;

inline constexpr size_t kNotesRowCount = 179;

// The rows in RowNo order.
const std::array<TChukihyoRendoRec, kNotesRowCount>& NotesTaxonomy();

}  // namespace kerna
