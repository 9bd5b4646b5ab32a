#pragma once
// Typing a data code into the data list: keys become characters, the text gathers until a
// pause, and then the focus moves to the next row whose code begins with it.

#include <string>
#include <vector>

namespace kerna {

// The character of a virtual key code (digits, letters, the numeric keypad's digits and
// operators, punctuation keys), or 0 for any other key.
char SearchCharOfKey(int virtualKey);

class TIncrementalSearch {
  public:
    static constexpr int kFirstKeyMs = 500;
    static constexpr int kFurtherKeyMs = 1000;
    static constexpr size_t kShownChars = 8;

    // Appends the key's character; answers the pause after which to search (0 when the key is
    // not one of the search's).
    int AddKey(int virtualKey);
    const std::string& Text() const { return text_; }
    // The text is shown while it has at most kShownChars characters.
    bool Shown() const { return !text_.empty() && text_.size() <= kShownChars; }
    void Clear() { text_.clear(); }

  private:
    std::string text_;
};

// The row to focus: the first after focused, then from the first up to focused, whose code
// begins with text ignoring the case of letters; -1 when none.
int FindCodeRow(const std::vector<std::string>& codes, int focused, const std::string& text);

}  // namespace kerna
