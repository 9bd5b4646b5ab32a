#pragma once
// Small text routines that the data builders share.

#include <string>
#include <vector>

namespace kerna {

// The text without half-width (" ") and full-width ("　") blanks.
std::string RemoveBlanks(const std::string& s);
// True when the text in upper case is "TRUE".
bool IsTrueText(const std::string& s);

// Splits a text at a delimiter (comma text: an item may be enclosed in double quotes, in which
// a doubled quote stands for one quote). An empty text gives one empty item.
class TMojiBunkatu {
  public:
    char Delimiter = ',';
    std::vector<std::string> Items;
    int Count = 0;

    void Clear();
    void Split(const std::string& text);
    // Items[index], or the empty string outside 0..Count-1.
    std::string Item(int index) const;
};

}  // namespace kerna
