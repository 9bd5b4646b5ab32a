// IniFile on any file bytes. Reading: every section and key the enumerations list is found by
// the lookups with the same value. Writing (a key, two keys, a key deleted, a section erased,
// with names as the program uses them and any value): that entry changes as asked and every
// other section and key reads as before; a written value without line breaks, surrounding
// blanks or quotes reads back as itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/IniFile.h"
#include "common/Sjis.h"
#include "fuzz/FuzzSupport.h"

namespace {

using kerna::IniFile;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kAbsent =
    "\x01"
    "absent";

// Names compare as IniFile compares them: ASCII letters without regard to case.
std::string Folded(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

bool SameName(const std::string& a, const std::string& b) {
    return Folded(a) == Folded(b);
}

bool IsTrimmed(const std::string& text) {
    return !text.empty() && text.front() != ' ' && text.front() != '\t' && text.back() != ' ' &&
           text.back() != '\t';
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The signs that code page 932 has two codes for (NEC's and IBM's rows): a name holding one
// may be stored under the code that a lookup, which writes the other, does not find. The
// program's own names hold none; the checks leave such names out.
bool HasTwoCodedSign(const std::string& name) {
    static const std::set<std::string> signs = [] {
        std::map<std::string, int> codes;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                try {
                    ++codes[kerna::Cp932ToUtf8(
                        std::string{static_cast<char>(lead), static_cast<char>(trail)})];
                } catch (const kerna::EncodingError&) {
                }
            }
        }
        std::set<std::string> twice;
        for (const auto& [sign, count] : codes) {
            if (count > 1) twice.insert(sign);
        }
        return twice;
    }();
    for (const std::string& sign : signs) {
        if (name.find(sign) != std::string::npos) return true;
    }
    return false;
}

// The names the program writes: one line, no surrounding blanks, no bracket in a section name,
// no "=" in a key and no key that reads as a comment or a section.
bool IsSectionName(const std::string& name) {
    return IsTrimmed(name) && !HasTwoCodedSign(name) && !HasLineBreak(name) &&
           name.find(']') == std::string::npos;
}

bool IsKeyName(const std::string& name) {
    return IsTrimmed(name) && !HasTwoCodedSign(name) && !HasLineBreak(name) &&
           name.find('=') == std::string::npos && name.front() != ';' && name.front() != '#' &&
           name.front() != '[';
}

// A value that the reading rules (trimmed, one pair of quotes dropped) give back unchanged.
bool ReadsBackAsItself(const std::string& value) {
    if (value.empty()) return true;
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == '"' || value.front() == '\'');
    return IsTrimmed(value) && !HasLineBreak(value) && !quoted;
}

struct Snapshot {
    std::vector<std::string> sections;
    std::vector<Pairs> values;  // per section

    const Pairs* Find(const std::string& section) const {
        for (size_t i = 0; i < sections.size(); ++i) {
            if (SameName(sections[i], section)) return &values[i];
        }
        return nullptr;
    }
};

Snapshot Take(const IniFile& ini) {
    Snapshot snapshot;
    snapshot.sections = ini.ReadSections();
    for (const std::string& section : snapshot.sections) {
        snapshot.values.push_back(ini.ReadSectionValues(section));
    }
    return snapshot;
}

Pairs Without(const Pairs* pairs, const std::string& key) {
    Pairs rest;
    if (!pairs) return rest;
    for (const auto& pair : *pairs) {
        if (!SameName(pair.first, key)) rest.push_back(pair);
    }
    return rest;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "[" + name + "]";
    return text;
}

size_t Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::count_if(names.begin(), names.end(),
                                             [&](const auto& n) { return SameName(n, name); }));
}

// Lookups find what the enumerations list: the first value of a key, unless its first line
// holds text that is not Shift_JIS (then the lookup gives the default and the list skips it).
void CheckLookups(const IniFile& ini, const Snapshot& snapshot) {
    for (size_t i = 0; i < snapshot.sections.size(); ++i) {
        const std::string& section = snapshot.sections[i];
        if (Count(snapshot.sections, section) != 1 || HasTwoCodedSign(section)) continue;
        FUZZ_CHECK(ini.SectionExists(section) == !snapshot.values[i].empty(), section);
        std::vector<std::string> seen;
        for (const auto& [key, value] : snapshot.values[i]) {
            if (Count(seen, key) > 0 || HasTwoCodedSign(key)) continue;
            seen.push_back(key);
            FUZZ_CHECK(ini.ValueExists(section, key), "[" + section + "] " + key);
            const std::string read = ini.ReadString(section, key, kAbsent);
            FUZZ_CHECK(read == value || read == kAbsent,
                       "[" + section + "] " + key + "=" + read + " listed as " + value);
        }
    }
}

// Every section but the one named reads as before; the named one, without the keys named, too
// (all its keys when none is named).
void CheckOthersKept(const Snapshot& before, const Snapshot& after, const std::string& section,
                     const std::vector<std::string>& keys) {
    for (size_t i = 0; i < before.sections.size(); ++i) {
        const std::string& name = before.sections[i];
        if (SameName(name, section)) continue;
        const Pairs* now = after.Find(name);
        FUZZ_CHECK(now && *now == before.values[i], "section [" + name + "] changed");
    }
    if (keys.empty()) return;
    Pairs rest = Without(before.Find(section), "");
    Pairs restNow = Without(after.Find(section), "");
    for (const std::string& key : keys) {
        rest = Without(&rest, key);
        restNow = Without(&restNow, key);
    }
    const auto shown = [](const Pairs& pairs) {
        std::string text;
        for (const auto& [key, value] : pairs) text += " " + key + "=" + value;
        return text;
    };
    FUZZ_CHECK(restNow == rest, "another key of [" + section + "] than " + Listed(keys) +
                                    " changed:" + shown(rest) + " became" + shown(restNow));
}

// A name from the input's last bytes: an existing one with its letters' case changed, or new
// Shift_JIS text, or a fixed name when that is no text.
std::string PickName(FuzzedDataProvider& input, const std::vector<std::string>& existing,
                     const char* fallback) {
    const auto choice = input.ConsumeIntegral<uint8_t>();
    if (choice < 128 && !existing.empty()) {
        std::string name = existing[choice % existing.size()];
        const auto flips = input.ConsumeIntegral<uint8_t>();
        for (size_t i = 0; i < name.size(); ++i) {
            if ((flips >> (i % 8) & 1) && std::isalpha(static_cast<unsigned char>(name[i]))) {
                name[i] = static_cast<char>(name[i] ^ 0x20);
            }
        }
        return name;
    }
    std::string bytes;
    for (int n = choice % 9; n > 0; --n)
        bytes += static_cast<char>(input.ConsumeIntegral<uint8_t>());
    try {
        return kerna::Cp932ToUtf8(bytes);
    } catch (const kerna::EncodingError&) {
        return fallback;
    }
}

std::vector<std::string> KeysOf(const Snapshot& snapshot, const std::string& section) {
    std::vector<std::string> keys;
    if (const Pairs* pairs = snapshot.Find(section)) {
        for (const auto& pair : *pairs) keys.push_back(pair.first);
    }
    return keys;
}

void CheckWrite(IniFile& ini, const Snapshot& before, const std::string& section,
                const Pairs& values) {
    try {
        ini.WriteStrings(section, values);
    } catch (const kerna::EncodingError&) {
        FUZZ_CHECK(Take(ini).values == before.values, "a refused write changed the file");
        return;
    }
    const Snapshot after = Take(ini);
    std::vector<std::string> sections = before.sections;
    if (!before.Find(section)) sections.push_back(section);
    FUZZ_CHECK(after.sections == sections, "sections after writing [" + section +
                                               "]: " + Listed(before.sections) + " became " +
                                               Listed(after.sections));
    std::vector<std::string> keys;
    for (const auto& pair : values) keys.push_back(pair.first);
    CheckOthersKept(before, after, section, keys);
    for (const auto& [key, value] : values) {
        // The last value written to a name is the one it keeps.
        std::string expected = value;
        for (const auto& [other, otherValue] : values) {
            if (SameName(other, key)) expected = otherValue;
        }
        if (!ReadsBackAsItself(expected)) continue;
        const std::string read = ini.ReadString(section, key, kAbsent);
        FUZZ_CHECK(read == expected,
                   "[" + section + "] " + key + " written as " + expected + ", read as " + read);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The choices come from the input's end (libFuzzer's provider takes integers from there),
    // so that a seed's text stays an ini file.
    const auto operation = input.ConsumeIntegral<uint8_t>() % 4;
    std::string choices;
    for (int i = 0; i < 24 && input.remaining_bytes() > 0; ++i) {
        choices += static_cast<char>(input.ConsumeIntegral<uint8_t>());
    }
    const std::string path = kerna::fuzz::ScratchDir() + "/profile.ini";
    kerna::fuzz::WriteBytes(path, input.ConsumeRemainingBytesAsString());

    IniFile ini(path);
    const Snapshot before = Take(ini);
    CheckLookups(ini, before);

    FuzzedDataProvider picks(reinterpret_cast<const uint8_t*>(choices.data()), choices.size());
    const std::string section = PickName(picks, before.sections, "DATASTS");
    if (!IsSectionName(section)) return 0;
    const std::string key = PickName(picks, KeysOf(before, section), "STATUS");
    if (!IsKeyName(key)) return 0;
    switch (operation) {
        case 0:
            CheckWrite(ini, before, section, {{key, PickName(picks, {}, "")}});
            break;
        case 1: {
            const std::string second = PickName(picks, KeysOf(before, section), "SHARE_STATUS");
            if (!IsKeyName(second)) return 0;
            CheckWrite(ini, before, section,
                       {{key, PickName(picks, {}, "1")}, {second, PickName(picks, {}, "")}});
            break;
        }
        case 2: {
            ini.DeleteKey(section, key);
            const Snapshot after = Take(ini);
            FUZZ_CHECK(!ini.ValueExists(section, key), "[" + section + "] " + key + " deleted");
            FUZZ_CHECK(after.sections == before.sections, "sections after deleting " + key + ": " +
                                                              Listed(before.sections) + " became " +
                                                              Listed(after.sections));
            CheckOthersKept(before, after, section, {key});
            break;
        }
        default: {
            ini.EraseSection(section);
            const Snapshot after = Take(ini);
            FUZZ_CHECK(!after.Find(section) && !ini.SectionExists(section),
                       "[" + section + "] erased");
            CheckOthersKept(before, after, section, {});
            FUZZ_CHECK(
                after.sections.size() + (before.Find(section) ? 1 : 0) == before.sections.size(),
                "sections after erasing one");
            break;
        }
    }
    CheckLookups(ini, Take(ini));
    return 0;
}
