/*
 * Fills a THojinZeiDataMake by hand and turns it into XML, either as raw bytes or as an outline
 * read back from a saved file. The constructor sizes the balance array for the corporation kind,
 * and Total and Account then place lines through the shared Place, which records the print order
 * and marks the position as used. Building comes last, because it adds sort entries for the
 * positions still unmarked.
 */
#include "tests/taxdata/TaxDataFixture.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "common/Sjis.h"
#include "export/XMLSaveDoc.h"
#include "tests/support/TempDir.h"
#include "tests/support/XmlOutline.h"

namespace kerna::test {

TaxDataFixture::TaxDataFixture(int corporationKind) {
    const bool medical = corporationKind == 3;
    Maker.CorporationKind = corporationKind;
    Maker.Balance.assign(static_cast<size_t>(BalanceCountFor(medical)), TBALANCE{});
    used_.assign(Maker.Balance.size(), false);
    // Accounts take consecutive positions from here, so the fixed positions of the total lines
    // stay free for Total.
    nextAccount_ = FirstKamokuNo(medical);
}

TBALANCE& TaxDataFixture::Place(int position, const std::string& group, const std::string& name,
                                const std::string& amount, int taishaku) {
    // at() throws for a position outside the array, so a wrong position in a test fails at once.
    TBALANCE& element = Maker.Balance.at(static_cast<size_t>(position));
    element.GROUPM1 = element.GROUPM2 = group;
    element.KNAME = name;
    element.TAISHAKU = taishaku;
    element.ZANDAKA = Currency::Parse(amount).value();
    // Print order is the order of the calls; the key only has to sort ahead of unused ones.
    Maker.QSort.push_back({group, position});
    used_.at(static_cast<size_t>(position)) = true;
    return element;
}

void TaxDataFixture::Total(int position, const std::string& group, const std::string& name,
                           const std::string& amount, int taishaku) {
    Place(position, group, name, amount, taishaku);
}

void TaxDataFixture::Account(const std::string& group, const std::string& name, int taishaku,
                             int mstrec, const std::string& amount) {
    const int position = nextAccount_++;
    TBALANCE& element = Place(position, group, name, amount, taishaku);
    // An account's code is its own position as text; total lines leave both codes empty.
    element.KCODE = element.USERCODE = std::to_string(position);
    element.MSTREC = mstrec;
}

void TaxDataFixture::Build(TXmlSaveDoc& doc) {
    // Afterwards each position has a sort entry. The marks are not changed here, so a second build
    // on the same fixture would add the unused entries again; use a new fixture for each build.
    for (size_t position = 0; position < used_.size(); ++position) {
        if (!used_[position]) {
            Maker.QSort.push_back({kUnusedSortKey, static_cast<int>(position)});
        }
    }
    doc.CreateRootNode("REPORT");
    EXPECT_EQ(Maker.BuildData(doc), BuildResult::Done);
}

std::string TaxDataFixture::BuildBytes() {
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    Build(doc);
    return doc.ToBytes();
}

std::vector<std::string> TaxDataFixture::BuildOutline() {
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    Build(doc);
    TempDir dir;
    const std::string file = dir.File("out.xml");
    doc.SaveToFile(file);
    // The document is written as Shift_JIS, so the bytes are converted first and pugixml is told
    // explicitly that they are UTF-8.
    const std::string utf8 = Cp932ToUtf8(ReadFile(file));
    pugi::xml_document read;
    const pugi::xml_parse_result parsed =
        read.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    EXPECT_TRUE(parsed) << parsed.description();
    std::vector<std::string> lines;
    Outline(read.child("REPORT").child("DATA"), 0, lines);
    return lines;
}

}  // namespace kerna::test
