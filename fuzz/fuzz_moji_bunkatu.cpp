// TMojiBunkatu on any text and delimiter: at least one item and at most one per delimiter more,
// Item agrees with Items, a text without quotes is its items joined, and items quoted and
// joined split back into the same items.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/TextRules.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string Joined(const std::vector<std::string>& items, char delimiter, bool quote) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += delimiter;
        if (!quote) {
            text += items[i];
            continue;
        }
        text += '"';
        for (char c : items[i]) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const char kDelimiters[] = {',', '\t', ' ', ';', '/', '\0'};
    const char delimiter = input.PickValueInArray(kDelimiters);
    const std::string text = input.ConsumeRemainingBytesAsString();

    kerna::TMojiBunkatu splitter;
    splitter.Delimiter = delimiter;
    splitter.Split(text);
    const std::vector<std::string> items = splitter.Items;
    const auto delimiters = static_cast<size_t>(std::count(text.begin(), text.end(), delimiter));
    FUZZ_CHECK(splitter.Count == static_cast<int>(items.size()), text);
    FUZZ_CHECK(!items.empty() && items.size() <= delimiters + 1, text);
    for (int i = 0; i < splitter.Count; ++i) FUZZ_CHECK(splitter.Item(i) == items[i], text);
    FUZZ_CHECK(splitter.Item(-1).empty() && splitter.Item(splitter.Count).empty(), text);
    if (text.find('"') == std::string::npos) {
        FUZZ_CHECK(Joined(items, delimiter, false) == text, text);
    }

    const std::string quoted = Joined(items, delimiter, true);
    splitter.Split(quoted);
    FUZZ_CHECK(splitter.Items == items, "quoted: " + quoted);
    return 0;
}
