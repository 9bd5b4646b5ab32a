#pragma once
// A builder whose balance array is filled by hand in print order (no database, no summing),
// and the written "DATA" part read back as an outline.

#include <string>
#include <vector>

#include "taxdata/HojinZeiDataMake.h"
#include "tests/support/XmlOutline.h"

namespace kerna {
class TXmlSaveDoc;
}

namespace kerna::test {

class TaxDataFixture {
  public:
    explicit TaxDataFixture(int corporationKind);

    // A total line at its fixed position (no account code, record number 0).
    void Total(int position, const std::string& group, const std::string& name,
               const std::string& amount, int taishaku = 1);
    // An account stored after the total lines.
    void Account(const std::string& group, const std::string& name, int taishaku, int mstrec,
                 const std::string& amount);

    // Completes the sort index with the unused positions, runs BuildData under a "REPORT"
    // element and returns the file's bytes.
    std::string BuildBytes();
    // Runs BuildData, saves the document to a file, reads it back with pugixml and returns the
    // tree below "DATA", one line per element (see Outline in the .cpp).
    std::vector<std::string> BuildOutline();

    THojinZeiDataMake Maker;

  private:
    void Build(TXmlSaveDoc& doc);
    TBALANCE& Place(int position, const std::string& group, const std::string& name,
                    const std::string& amount, int taishaku);

    int nextAccount_;
    std::vector<bool> used_;
};

}  // namespace kerna::test
