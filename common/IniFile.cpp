#include "common/IniFile.h"

// Byte mode: the file stays Shift_JIS inside SimpleIni; conversion happens here.
#define SI_NO_CONVERSION
// Debian ships the template bodies behind this switch; this file instantiates its own.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/Sjis.h"
#include "platform/AtomicFile.h"
#include "platform/NetworkPath.h"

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

Names InLoadOrder(Names names) {
    names.sort(SjisIni::Entry::LoadOrder());
    return names;
}

// The file as lines, for writing: a write changes only the lines it must, so every other
// byte (spacing, comments, blank lines, unknown lines) stays as it was. Lines are recognised
// by the same rules SimpleIni reads them with.
struct Line {
    std::string text;
    std::string end;  // the line's own line break; new lines get CR LF
};

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == std::string::npos) {
            lines.push_back({bytes.substr(pos), ""});
            break;
        }
        const size_t next = bytes.compare(stop, 2, "\r\n") == 0 ? stop + 2 : stop + 1;
        lines.push_back({bytes.substr(pos, stop - pos), bytes.substr(stop, next - stop)});
        pos = next;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string bytes;
    for (const Line& line : lines) bytes += line.text + line.end;
    return bytes;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    const SjisNoCase less;
    return !less(a.c_str(), b.c_str()) && !less(b.c_str(), a.c_str());
}

// The line's text as the reader sees it: Load hands SimpleIni each NUL byte as a blank.
std::string AsRead(const Line& line) {
    std::string text = line.text;
    std::replace(text.begin(), text.end(), '\0', ' ');
    return Trimmed(text);
}

std::optional<std::string> SectionOf(const Line& line) {
    const std::string text = AsRead(line);
    if (text.empty() || text[0] != '[') return std::nullopt;
    const size_t close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trimmed(text.substr(1, close - 1));
}

std::optional<std::string> KeyOf(const Line& line) {
    const std::string text = AsRead(line);
    if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[') return std::nullopt;
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    return Trimmed(text.substr(0, equals));
}

constexpr const char* kUtf8Signature = "\xEF\xBB\xBF";

class ProfileLines {
  public:
    // A UTF-8 signature is skipped by SimpleIni, so it is no part of the first line here.
    explicit ProfileLines(const std::string& bytes) {
        signature_ = bytes.compare(0, 3, kUtf8Signature) == 0 ? kUtf8Signature : "";
        lines_ = SplitLines(bytes.substr(signature_.size()));
    }
    std::string Bytes() const { return signature_ + JoinLines(lines_); }

    // Updates the key in the section's first occurrence (keeping the key's spelling), else
    // appends it after the section's last key, else appends the section at the end.
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        const size_t start = FindSection(section, 0);
        if (start == lines_.size()) return AppendSection(section, key + "=" + value);
        const size_t end = SectionEnd(start);
        size_t insertAt = start + 1;
        for (size_t i = start + 1; i < end; ++i) {
            const auto name = KeyOf(lines_[i]);
            if (!name) continue;
            if (SameName(*name, key)) {
                lines_[i].text = *name + "=" + value;
                return;
            }
            insertAt = i + 1;
        }
        // The line before may be the file's last, without a line break of its own.
        if (lines_[insertAt - 1].end.empty()) lines_[insertAt - 1].end = "\r\n";
        lines_.insert(lines_.begin() + static_cast<long>(insertAt),
                      Line{key + "=" + value, "\r\n"});
    }

    // Removes every occurrence of the section with all its lines; false when there was none.
    bool EraseSection(const std::string& section) {
        bool erased = false;
        for (size_t start = FindSection(section, 0); start < lines_.size();
             start = FindSection(section, start)) {
            lines_.erase(lines_.begin() + static_cast<long>(start),
                         lines_.begin() + static_cast<long>(SectionEnd(start)));
            erased = true;
        }
        return erased;
    }

    // Removes the key's lines from every occurrence of the section; false when there was none.
    bool DeleteKey(const std::string& section, const std::string& key) {
        bool deleted = false;
        for (size_t start = FindSection(section, 0); start < lines_.size();
             start = FindSection(section, start + 1)) {
            for (size_t i = SectionEnd(start); i-- > start + 1;) {
                const auto name = KeyOf(lines_[i]);
                if (!name || !SameName(*name, key)) continue;
                lines_.erase(lines_.begin() + static_cast<long>(i));
                deleted = true;
            }
        }
        return deleted;
    }

  private:
    size_t FindSection(const std::string& section, size_t from) const {
        for (size_t i = from; i < lines_.size(); ++i) {
            const auto name = SectionOf(lines_[i]);
            if (name && SameName(*name, section)) return i;
        }
        return lines_.size();
    }

    size_t SectionEnd(size_t start) const {
        size_t i = start + 1;
        while (i < lines_.size() && !SectionOf(lines_[i])) ++i;
        return i;
    }

    void AppendSection(const std::string& section, const std::string& entry) {
        if (!lines_.empty()) {
            if (lines_.back().end.empty()) lines_.back().end = "\r\n";
            if (!Trimmed(lines_.back().text).empty()) lines_.push_back({"", "\r\n"});
        }
        lines_.push_back({"[" + section + "]", "\r\n"});
        lines_.push_back({entry, "\r\n"});
    }

    std::string signature_;
    std::vector<Line> lines_;
};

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

// SimpleIni takes a line that opens a section without closing it ("[name") as the start of a
// section whose name runs on into the next line. The profile functions ignore such a line, as
// ProfileLines does; SimpleIni is given it as a comment.
void CommentOutOpenSections(std::string& bytes) {
    size_t pos = bytes.compare(0, 3, kUtf8Signature) == 0 ? 3 : 0;
    while (pos < bytes.size()) {
        const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        const size_t first = bytes.find_first_not_of(" \t", pos);
        if (first < end && bytes[first] == '[' && bytes.find(']', first) >= end) {
            bytes[first] = ';';
        }
        pos = end + 1;
    }
}

// A line break in a value would end it there and make the rest a line of its own, another
// key or section.
std::string OneLine(std::string value) {
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

// What stat tells of a file: the same values mean the same bytes once the file has settled.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};   // mtime
    timespec replaced{};  // ctime
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
               replaced.tv_sec == other.replaced.tv_sec &&
               replaced.tv_nsec == other.replaced.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0) return std::nullopt;
    return FileStamp{facts.st_dev, facts.st_ino, facts.st_size, facts.st_mtim, facts.st_ctim};
}

// File times advance in coarse steps, and a file server keeps its own clock: a file changed
// shortly before it was read could change again within the same step, unseen by stat.
bool Settled(const FileStamp& stamp, std::chrono::system_clock::time_point readAt) {
    using namespace std::chrono;
    const auto last =
        std::max(seconds(stamp.changed.tv_sec) + nanoseconds(stamp.changed.tv_nsec),
                 seconds(stamp.replaced.tv_sec) + nanoseconds(stamp.replaced.tv_nsec));
    return readAt.time_since_epoch() - last > seconds(2);
}

}  // namespace

struct IniFile::Impl {
    std::unique_ptr<SjisIni> ini;
    std::string parsedBytes;               // the file's bytes that ini was parsed from
    std::optional<FileStamp> parsedStamp;  // the file's stamp when they were read, if settled
    std::optional<bool> onNetwork;         // a network client may answer stat from its own cache
    std::string pending;                   // the bytes the next Save writes

    // Every call sees the file as it is now, as the profile functions do; the parse is reused
    // while the bytes are unchanged, and a settled file whose stamp is unchanged is not read
    // again. What cannot be parsed reads as an empty file. A NUL byte would end SimpleIni's
    // text early.
    SjisIni& Load(const std::string& path) {
        const auto readAt = std::chrono::system_clock::now();
        std::optional<FileStamp> stamp = StampOf(path);
        if (ini && stamp && stamp == parsedStamp) return *ini;
        if (!onNetwork) onNetwork = platform::IsNetworkPath(path);
        if (stamp && (*onNetwork || !Settled(*stamp, readAt))) stamp.reset();
        std::string bytes = ReadBytes(path);
        parsedStamp = stamp;
        if (ini && bytes == parsedBytes) return *ini;
        parsedBytes = bytes;
        std::replace(bytes.begin(), bytes.end(), '\0', ' ');
        CommentOutOpenSections(bytes);
        ini = std::make_unique<SjisIni>(false, true, false);
        if (ini->LoadData(bytes.data(), bytes.size()) < 0) {
            ini = std::make_unique<SjisIni>(false, true, false);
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

bool IniFile::SectionReadable(const std::string& section) const {
    const auto sectionName = ToFile(section);
    if (!sectionName) return true;
    SjisIni& ini = impl_->Load(path_);
    Names keys;
    ini.GetAllKeys(sectionName->c_str(), keys);
    return std::all_of(keys.begin(), keys.end(), [&](const auto& entry) {
        return FromFile(entry.pItem) &&
               FromFile(Unquoted(ini.GetValue(sectionName->c_str(), entry.pItem)).c_str());
    });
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
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    const std::string sectionName = Utf8ToCp932(section);
    // A section line ends at its first "]" byte, and the second byte of a Shift_JIS character
    // such as 余 can be one: such a name would be written as another section.
    if (sectionName.find(']') != std::string::npos) {
        throw EncodingError("a section name whose file form holds \"]\": " + section);
    }
    ProfileLines lines(ReadBytes(path_));
    for (const auto& [key, value] : values) {
        lines.Set(sectionName, Utf8ToCp932(key), Utf8ToCp932(OneLine(value)));
    }
    impl_->pending = lines.Bytes();
    Save();
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::EraseSection(const std::string& section) {
    const auto sectionName = ToFile(section);
    if (!sectionName) return;
    ProfileLines lines(ReadBytes(path_));
    if (!lines.EraseSection(*sectionName)) return;
    impl_->pending = lines.Bytes();
    Save();
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    const auto sectionName = ToFile(section);
    const auto keyName = ToFile(key);
    if (!sectionName || !keyName) return;
    ProfileLines lines(ReadBytes(path_));
    if (!lines.DeleteKey(*sectionName, *keyName)) return;
    impl_->pending = lines.Bytes();
    Save();
}

void IniFile::Save() {
    platform::UpdateFileAtomically(path_, impl_->pending);
}

}  // namespace kerna
