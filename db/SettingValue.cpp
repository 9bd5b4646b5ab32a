/*
 * Converts settings between stored text and a variant, choosing the conversion by the table's type
 * name. Reading does not fail on a malformed number but falls back to zero; writing falls back to
 * the type's default when the variant holds another type.
 */
#include "db/SettingValue.h"

#include <charconv>
#include <cstdlib>

#include "common/TextCase.h"

namespace kerna::db {
namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The whole trimmed text must be one number in int range: " 12 " gives 12, while "12a", "+5" and
// an overflow give 0.
int ParseInteger(const std::string& text) {
    const std::string t = Trimmed(text);
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size() && !t.empty() ? value : 0;
}

double ParseReal(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() ? value : 0;
}

bool IsTrue(const std::string& text) {
    return UpperAscii(text) == "TRUE";
}

// No conversion between alternatives: an int asked for as Currency gives Currency{}, not the
// amount.
template <typename T>
T As(const SettingValue& value) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    return T{};
}

// Shortest text that reads back as the same double, so 0.1 is written as "0.1".
std::string RealText(double value) {
    char text[64];
    auto [ptr, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? ptr : text);
}

}  // namespace

SettingValue SettingFromText(const std::string& text, const std::string& typeName, bool withReal) {
    if (typeName == "文字") return text;
    if (typeName == "論理") return IsTrue(text);
    if (typeName == "日付") return ParseDate(Trimmed(text));
    if (typeName == "整数") return ParseInteger(text);
    if (typeName == "金額") return Currency::Parse(text).value_or(Currency());
    if (typeName == "実数" && withReal) return ParseReal(text);
    // Wrapped in std::string because a bare const char* can select the variant's bool alternative
    // under older language rules.
    return std::string(kDataTypeError);
}

bool SettingToText(const SettingValue& value, const std::string& typeName, std::string& text) {
    if (typeName == "文字") {
        text = As<std::string>(value);
    } else if (typeName == "論理") {
        text = As<bool>(value) ? "TRUE" : "FALSE";
    } else if (typeName == "日付") {
        const Date* date = std::get_if<Date>(&value);
        text = date ? FormatDate(*date) : "";
    } else if (typeName == "整数") {
        text = std::to_string(As<int>(value));
    } else if (typeName == "金額") {
        text = As<Currency>(value).ToString();
    } else if (typeName == "実数") {
        // Written without a withReal switch, although reading this type back needs it.
        text = RealText(As<double>(value));
    } else {
        return false;
    }
    return true;
}

}  // namespace kerna::db
