#include "export/TextRules.h"

#include "common/TextCase.h"

namespace kerna {

std::string RemoveBlanks(const std::string& s) {
    static const std::string kFullWidthBlank = "　";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            ++i;
        } else if (s.compare(i, kFullWidthBlank.size(), kFullWidthBlank) == 0) {
            // Skips the full-width blank's bytes as one unit, so no part of it is left behind.
            i += kFullWidthBlank.size();
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}

bool IsTrueText(const std::string& s) {
    return UpperAscii(s) == "TRUE";
}

void TMojiBunkatu::Clear() {
    Items.clear();
    Count = 0;
}

namespace {

// Reads one quoted item starting at the opening quote; returns the position after it.
size_t ReadQuoted(const std::string& text, size_t pos, std::string& item) {
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == '"') {
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                item.push_back('"');
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        item.push_back(text[pos++]);
    }
    // An unclosed quote runs to the end of the text.
    return pos;
}

}  // namespace

// Blanks inside an unquoted item stay in it, unlike a comma text that also splits at blanks:
// the caller's output file name ("…/My Documents/決算.xml") would otherwise lose its end.
void TMojiBunkatu::Split(const std::string& text) {
    Clear();
    size_t pos = 0;
    // "<=" lets a delimiter at the very end yield a last empty item: "a," gives "a" and "".
    while (pos <= text.size()) {
        std::string item;
        if (pos < text.size() && text[pos] == '"') pos = ReadQuoted(text, pos, item);
        size_t end = text.find(Delimiter, pos);
        if (end == std::string::npos) end = text.size();
        // Text between a closing quote and the next delimiter joins the item, so "ab"c becomes
        // abc.
        item += text.substr(pos, end - pos);
        Items.push_back(item);
        pos = end + 1;
    }
    Count = static_cast<int>(Items.size());
}

std::string TMojiBunkatu::Item(int index) const {
    if (index < 0 || index >= Count) return "";
    return Items[static_cast<size_t>(index)];
}

}  // namespace kerna
