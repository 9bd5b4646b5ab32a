#include "common/IniFile.h"

// Byte mode: the file stays Shift_JIS inside SimpleIni; conversion happens here.
#define SI_NO_CONVERSION
// Debian ships the template bodies behind this switch; this file instantiates its own.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/Sjis.h"
#include "platform/AtomicFile.h"

namespace kerna {
namespace {

// Case-insensitive name order on Shift_JIS bytes: only single-byte ASCII letters fold. The
// second byte of a double-byte character may lie in 'A'..'Z' ("ア" is 83 41, "ヂ" is 83 61),
// so folding every byte, as SimpleIni's own comparer does, would make such names equal.
struct SjisNoCase {
    static bool IsLeadByte(unsigned char c) {
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    }
    static unsigned char Fold(unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    }
    bool operator()(const char* left, const char* right) const {
        bool trailByte = false;
        for (; *left && *right; ++left, ++right) {
            const auto l = static_cast<unsigned char>(*left);
            const auto r = static_cast<unsigned char>(*right);
            const unsigned char a = trailByte ? l : Fold(l);
            const unsigned char b = trailByte ? r : Fold(r);
            if (a != b) return a < b;
            trailByte = !trailByte && IsLeadByte(l);
        }
        return *right != 0;
    }
};

using SjisIni = CSimpleIniTempl<char, SjisNoCase, SI_ConvertA<char>>;
using Names = SjisIni::TNamesDepend;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in.bad() ? std::string() : bytes.str();
}

// The profile functions drop one pair of matching quotes around a value.
std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string> ToFile(const std::string& utf8) {
    try {
        return Utf8ToCp932(utf8);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

std::optional<std::string> FromFile(const char* cp932) {
    try {
        return Cp932ToUtf8(cp932);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

// An updated key keeps the spelling it has in the file, as the profile functions leave it.
std::string SpellingInFile(const SjisIni& ini, const std::string& section, const std::string& key) {
    const SjisIni::TKeyVal* keys = ini.GetSection(section.c_str());
    if (!keys) return key;
    const auto found = keys->find(SjisIni::Entry(key.c_str()));
    return found == keys->end() ? key : std::string(found->first.pItem);
}

Names InLoadOrder(Names names) {
    names.sort(SjisIni::Entry::LoadOrder());
    return names;
}

// SimpleIni ends lines with a bare line feed and puts two blank lines between sections; the
// files are shared with Windows programs, which write CR LF and one blank line. A carriage
// return can only stand before a line feed here (SimpleIni splits lines at either).
std::string AsWindowsText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    int lineFeedsInRow = 0;
    for (char c : text) {
        if (c == '\r') continue;
        lineFeedsInRow = c == '\n' ? lineFeedsInRow + 1 : 0;
        if (lineFeedsInRow > 2) continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The integer text rules of the profile readers: optional sign, decimal or "$"/"0x" hex, the
// whole text and within int range, else the default.
std::optional<int> ParseInteger(const std::string& text) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos++] == '-';
    }
    int base = 10;
    if (text.compare(pos, 1, "$") == 0) {
        base = 16;
        pos += 1;
    } else if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0) {
        base = 16;
        pos += 2;
    }
    const std::string digits = text.substr(pos);
    if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0]))) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), &end, base);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    const long long signedValue = negative ? -value : value;
    if (signedValue < INT_MIN || signedValue > INT_MAX) return std::nullopt;
    return static_cast<int>(signedValue);
}

}  // namespace

struct IniFile::Impl {
    std::unique_ptr<SjisIni> ini;

    // Every call sees the file as it is now, as the profile functions do; what cannot be
    // parsed reads as an empty file.
    SjisIni& Load(const std::string& path) {
        ini = std::make_unique<SjisIni>(false, true, false);
        ini->SetSpaces(false);
        const std::string bytes = ReadBytes(path);
        if (ini->LoadData(bytes.data(), bytes.size()) < 0) {
            ini = std::make_unique<SjisIni>(false, true, false);
            ini->SetSpaces(false);
        }
        return *ini;
    }
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {}

IniFile::~IniFile() = default;

bool IniFile::Exists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path_, ec);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const auto sectionName = ToFile(section);
    const auto keyName = ToFile(key);
    if (!sectionName || !keyName) return defaultValue;
    const char* value = impl_->Load(path_).GetValue(sectionName->c_str(), keyName->c_str());
    if (!value) return defaultValue;
    return FromFile(Unquoted(value).c_str()).value_or(defaultValue);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key,
                         int defaultValue) const {
    return ParseInteger(ReadString(section, key)).value_or(defaultValue);
}

bool IniFile::SectionExists(const std::string& section) const {
    return !ReadSectionValues(section).empty();
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    const auto sectionName = ToFile(section);
    const auto keyName = ToFile(key);
    if (!sectionName || !keyName) return false;
    return impl_->Load(path_).GetValue(sectionName->c_str(), keyName->c_str()) != nullptr;
}

std::vector<std::string> IniFile::ReadSections() const {
    Names names;
    impl_->Load(path_).GetAllSections(names);
    std::vector<std::string> sections;
    for (const auto& entry : InLoadOrder(names)) {
        const auto name = FromFile(entry.pItem);
        if (name && !name->empty()) sections.push_back(*name);
    }
    return sections;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> values;
    const auto sectionName = ToFile(section);
    if (!sectionName) return values;
    SjisIni& ini = impl_->Load(path_);
    Names keys;
    ini.GetAllKeys(sectionName->c_str(), keys);
    for (const auto& entry : InLoadOrder(keys)) {
        const auto key = FromFile(entry.pItem);
        const auto value =
            FromFile(Unquoted(ini.GetValue(sectionName->c_str(), entry.pItem)).c_str());
        if (key && value) values.emplace_back(*key, *value);
    }
    return values;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    const std::string sectionName = Utf8ToCp932(section);
    const std::string text = Utf8ToCp932(value);
    SjisIni& ini = impl_->Load(path_);
    const std::string keyName = SpellingInFile(ini, sectionName, Utf8ToCp932(key));
    ini.SetValue(sectionName.c_str(), keyName.c_str(), text.c_str(), nullptr, true);
    Save();
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::EraseSection(const std::string& section) {
    const auto sectionName = ToFile(section);
    if (sectionName && impl_->Load(path_).Delete(sectionName->c_str(), nullptr)) Save();
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    const auto sectionName = ToFile(section);
    const auto keyName = ToFile(key);
    if (!sectionName || !keyName) return;
    if (impl_->Load(path_).Delete(sectionName->c_str(), keyName->c_str(), false)) Save();
}

void IniFile::Save() {
    std::string text;
    if (impl_->ini->Save(text) < 0) throw std::runtime_error("cannot format " + path_);
    platform::WriteFileAtomically(path_, AsWindowsText(text));
}

}  // namespace kerna
