#pragma once
// Reads the notes-table entries of one linkage target from the user database
// (KESSAN_CHUKIHYO_RENDO) into taxonomy rows, each group element just ahead of its first
// member, and writes them into the intermediate file as the "ListNotesNonConsolidated" tree.

#include <cstdint>
#include <string>

#include "taxdata/NotesTaxonomy.h"

namespace kerna {

class TXmlNode;
class TXmlSaveDoc;

// The template setting value that links the notes table to the tax application.
inline constexpr const char* kKernaNotesTemplate = "ケルナ連動";

class TChukihyoRendoIO {
  public:
    // Sets LinkId and Mode and reloads Rows. Only mode 2 reads anything; other modes leave
    // Rows empty.
    void LoadRows(int linkId, int mode);
    // Reads the entries of LinkId in the user database's main transaction; false after a
    // database error, with the rows read so far kept. Errors are not shown.
    bool ReadValues();
    // A copy of Rows[index]; std::out_of_range outside.
    TChukihyoRendoRec GetRow(int index) const;
    // Appends row after every ancestor below the root (with empty values), skipping every
    // element name already in Rows.
    void AddWithAncestors(const TChukihyoRendoRec& row);
    // The taxonomy row of LinkId with that RowId; nullptr when there is none.
    const TChukihyoRendoRec* FindByRowId(const std::string& rowId) const;
    // NoteValue as the file carries it for the row's ValueType; "" for an empty value.
    std::string FormatNoteValue(const TChukihyoRendoRec& row) const;

    uint8_t LinkId = 1;
    uint8_t Mode = 0;
    int32_t Count = 0;
    TChukihyoRendoList Rows;

  private:
    bool Belongs(const TChukihyoRendoRec& row) const;
    const TChukihyoRendoRec* FindByKey(const std::string& xbrlKey) const;
    bool HasKey(const std::string& xbrlKey) const;
};

// The data's notes-table template (group "法人決算書", key "個別注記表テンプレート", type "文字");
// a missing setting is created empty and reads as " ". Database errors pass on.
std::string ReadNotesTemplate();

// Appends "ListNotesNonConsolidated" under dataNode, and in it one element per row of io in
// order, its value in "Line" elements. Each element goes inside the element of its nearest
// ancestor one nest level up.
void WriteNotesTable(TXmlSaveDoc& doc, TXmlNode* dataNode, const TChukihyoRendoIO& io);

}  // namespace kerna
