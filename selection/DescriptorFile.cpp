// The descriptor file: reading it into a record, writing a record into it and the single-key
// state writes of other tools.

#include "selection/DescriptorFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/AppEnvironment.h"
#include "common/IniFile.h"
#include "common/Numbers.h"
#include "common/Sjis.h"
#include "platform/AtomicFile.h"
#include "selection/DataState.h"

namespace kerna {
namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A name from the databases must not break the file into extra lines.
std::string OneLine(std::string text) {
    // Each break character becomes its own space, so "A\r\nB" turns into "A", two spaces and "B".
    // Working byte by byte is fine for UTF-8, where these two values never occur inside a
    // multi-byte character.
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

// The holder keys are left out when their code is 0. As the section is replaced whole on writing,
// leaving them out also removes any earlier holder from the file, and the reader then falls back
// to 0 and an empty name.
Keys StatusKeys(const TDataInfomationRec& rec) {
    Keys keys{{"STATUS", std::to_string(rec.Status)}};
    if (rec.OpCode != 0) {
        keys.emplace_back("OPCODE", std::to_string(rec.OpCode));
        keys.emplace_back("OPERATOR", OneLine(rec.Operator));
    }
    keys.emplace_back("SHARE_STATUS", std::to_string(rec.ShareStatus));
    if (rec.ShareOpCode != 0) {
        keys.emplace_back("SHARE_OPCODE", std::to_string(rec.ShareOpCode));
        keys.emplace_back("SHARE_OPERATOR", OneLine(rec.ShareOperator));
    }
    keys.emplace_back("UPDATE_LOCK", std::to_string(rec.UpdateLock));
    return keys;
}

// The key names must match those in ReadDescriptorFile, or a value written here reads back as its
// default. The three version numbers share one key: 3, 1 and 20 are stored as "3.1.20", which
// ReadVersion splits again.
Keys InfoKeys(const TDataInfomationRec& rec) {
    const auto n = [](int value) { return std::to_string(value); };
    return {
        {"DATALISTNAME", OneLine(rec.DataListName)},
        {"CODE", OneLine(rec.Code)},
        {"DATAKBN", n(rec.DataKbn)},
        {"CODEKBN", n(rec.CodeKbn)},
        {"SHOUGOU", OneLine(rec.Shougou)},
        {"KANA", OneLine(rec.Kana)},
        {"NENDO", n(rec.Nendo)},
        {"KISHU", OneLine(rec.Kishu)},
        {"KIMATU", OneLine(rec.Kimatu)},
        {"TANTO", n(rec.Tanto)},
        {"SITEN", n(rec.Siten)},
        {"SITENCNT", n(rec.SitenCnt)},
        {"BUMON", n(rec.Bumon)},
        {"BUMONCNT", n(rec.BumonCnt)},
        {"SIWAKE", n(rec.Siwake)},
        {"TOTALSIWAKE", n(rec.TotalSiwake)},
        {"VERSION1", n(rec.VersionMajor) + "." + n(rec.VersionMinor1) + "." + n(rec.VersionMinor2)},
        {"VERSION2", OneLine(rec.VerText)},
        {"GASSANKBN", n(rec.GassanKbn)},
        {"USEMYNUMBER", n(rec.UseMyNumber)}};
}

// Compares without regard to case, byte by byte. The casts are needed because toupper is undefined
// for negative values, which non-ASCII bytes have where char is signed.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The file's sections as they are, with the written ones replaced (or added at the end).
std::vector<std::pair<std::string, Keys>> MergedSections(
    const IniFile& ini, const std::vector<std::pair<std::string, Keys>>& written) {
    // Replacement works on whole sections, not single keys: a key that is in the file's section
    // but not in the written one is dropped. Sections that are not written keep their keys and
    // their place.
    std::vector<std::pair<std::string, Keys>> sections;
    for (const std::string& name : ini.ReadSections()) {
        sections.emplace_back(name, ini.ReadSectionValues(name));
    }
    for (const auto& section : written) {
        // Matching ignores case, so a section spelt differently in the file is replaced instead of
        // appearing twice.
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const auto& s) { return SameName(s.first, section.first); });
        if (it == sections.end()) {
            sections.push_back(section);
        } else {
            *it = section;
        }
    }
    return sections;
}

std::string IniText(const std::vector<std::pair<std::string, Keys>>& sections) {
    std::string text;
    for (const auto& [name, keys] : sections) {
        if (!text.empty()) text += "\r\n";
        text.append("[").append(name).append("]\r\n");
        for (const auto& [key, value] : keys)
            text.append(key).append("=").append(value).append("\r\n");
    }
    return text;
}

void ReadVersion(const std::string& text, TDataInfomationRec& rec) {
    std::vector<std::string> parts = DottedParts(text);
    parts.resize(3);
    rec.VersionMajor = NumberOrZero(parts[0]);
    rec.VersionMinor1 = NumberOrZero(parts[1]);
    rec.VersionMinor2 = NumberOrZero(parts[2]);
}

// Keeps the holder in step with a state code just written. Code 1, the free state, removes both
// keys; any other code records the current operator from the environment, replacing whoever was
// named before.
void WriteHolder(IniFile& ini, int code, const std::string& codeKey, const std::string& nameKey) {
    const std::string section = TDataInfomation::kStatusSection;
    if (code == 1) {
        ini.DeleteKey(section, codeKey);
        ini.DeleteKey(section, nameKey);
    } else {
        ini.WriteString(section, codeKey, std::to_string(Env().OperatorKey));
        ini.WriteString(section, nameKey, OneLine(Env().OperatorName));
    }
}

}  // namespace

std::string DescriptorPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / Env().DataFile).replace_extension(".ini").string();
}

void ReadDescriptorFile(const std::string& path, TDataInfomationRec& rec) {
    const IniFile ini(path);
    const std::string s = TDataInfomation::kStatusSection;
    rec.Status =
        ini.ValueExists(s, "STATUS") ? ini.ReadInteger(s, "STATUS", kDataUnknown) : kDataFree;
    rec.OpCode = ini.ReadInteger(s, "OPCODE", 0);
    rec.Operator = ini.ReadString(s, "OPERATOR");
    rec.ShareStatus = ini.ReadInteger(s, "SHARE_STATUS", 1);
    rec.ShareOpCode = ini.ReadInteger(s, "SHARE_OPCODE", 0);
    rec.ShareOperator = ini.ReadString(s, "SHARE_OPERATOR");
    rec.UpdateLock = ini.ReadInteger(s, "UPDATE_LOCK", 0);
    const std::string d = TDataInfomation::kInfoSection;
    rec.DataListName = ini.ReadString(d, "DATALISTNAME");
    rec.Code = ini.ReadString(d, "CODE");
    rec.DataKbn = ini.ReadInteger(d, "DATAKBN", 0);
    rec.CodeKbn = ini.ReadInteger(d, "CODEKBN", 0);
    rec.Shougou = ini.ReadString(d, "SHOUGOU");
    rec.Kana = ini.ReadString(d, "KANA");
    rec.Nendo = ini.ReadInteger(d, "NENDO", 0);
    rec.Kishu = ini.ReadString(d, "KISHU");
    rec.Kimatu = ini.ReadString(d, "KIMATU");
    rec.Tanto = ini.ReadInteger(d, "TANTO", 0);
    rec.Siten = ini.ReadInteger(d, "SITEN", 0);
    rec.SitenCnt = ini.ReadInteger(d, "SITENCNT", 0);
    rec.Bumon = ini.ReadInteger(d, "BUMON", 0);
    rec.BumonCnt = ini.ReadInteger(d, "BUMONCNT", 0);
    rec.Siwake = ini.ReadInteger(d, "SIWAKE", 0);
    rec.TotalSiwake = ini.ReadInteger(d, "TOTALSIWAKE", 0);
    ReadVersion(ini.ReadString(d, "VERSION1"), rec);
    rec.VerText = ini.ReadString(d, "VERSION2");
    rec.GassanKbn = ini.ReadInteger(d, "GASSANKBN", 0);
    rec.UseMyNumber = ini.ReadInteger(d, "USEMYNUMBER", 0);
    if (rec.DataListName.empty()) rec.DataListName = rec.Shougou;
}

void TDataInfomation::WriteIniFile(const std::string& dataDir, const std::string& section,
                                   const TDataInfomationRec& rec) {
    if (Mode != 0) return;
    const std::string path = DescriptorPath(dataDir);
    std::vector<std::pair<std::string, Keys>> written;
    if (section.empty() || SameName(section, kStatusSection)) {
        written.emplace_back(kStatusSection, StatusKeys(rec));
    }
    if (section.empty() || SameName(section, kInfoSection)) {
        written.emplace_back(kInfoSection, InfoKeys(rec));
    }
    const IniFile ini(path);
    platform::WriteFileAtomically(path, Utf8ToCp932(IniText(MergedSections(ini, written))));
}

void TDataInfomation::SetStatus(const std::string& dataDir, int code) {
    if (Mode != 0) return;
    IniFile ini(DescriptorPath(dataDir));
    ini.WriteInteger(kStatusSection, "STATUS", code);
    WriteHolder(ini, code, "OPCODE", "OPERATOR");
}

void TDataInfomation::SetShareStatus(const std::string& dataDir, int code) {
    if (Mode != 0) return;
    IniFile ini(DescriptorPath(dataDir));
    ini.WriteInteger(kStatusSection, "SHARE_STATUS", code);
    WriteHolder(ini, code, "SHARE_OPCODE", "SHARE_OPERATOR");
}

}  // namespace kerna
