#include "platform/RegistryStore.h"

#include <algorithm>

#include "common/IniFile.h"

namespace kerna::platform {
namespace {

// Names compare folded to lower case; the text is UTF-8, so folding ASCII letters never
// touches a byte of a Japanese character.
std::string Folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return name;
}

// Key paths without leading or trailing "\", folded.
std::string Canonical(const std::string& keyPath) {
    const size_t first = keyPath.find_first_not_of('\\');
    if (first == std::string::npos) return "";
    const size_t last = keyPath.find_last_not_of('\\');
    return Folded(keyPath.substr(first, last - first + 1));
}

// The first component of fullPath below parent ("a\b\c" below "a" is "b"); empty when fullPath
// does not lie below parent. Both are canonical.
size_t ChildLength(const std::string& fullPath, const std::string& parent) {
    const size_t start = parent.empty() ? 0 : parent.size() + 1;
    if (!parent.empty() &&
        (fullPath.size() <= start || fullPath.compare(0, parent.size(), parent) != 0 ||
         fullPath[parent.size()] != '\\')) {
        return 0;
    }
    const size_t end = fullPath.find('\\', start);
    return (end == std::string::npos ? fullPath.size() : end) - start;
}

}  // namespace

RegistryStore::RegistryStore(const std::string& path) {
    const IniFile ini(path);
    for (const std::string& section : ini.ReadSections()) {
        sections_.push_back(Section{section, ini.ReadSectionValues(section)});
    }
}

bool RegistryStore::KeyExists(const std::string& keyPath) const {
    const std::string wanted = Canonical(keyPath);
    if (wanted.empty()) return true;
    return std::any_of(sections_.begin(), sections_.end(), [&](const Section& section) {
        const std::string path = Canonical(section.path);
        return path == wanted || ChildLength(path, wanted) > 0;
    });
}

std::vector<std::string> RegistryStore::SubKeys(const std::string& keyPath) const {
    const std::string parent = Canonical(keyPath);
    const size_t start = parent.empty() ? 0 : parent.size() + 1;
    std::vector<std::string> names;
    std::vector<std::string> seen;
    for (const Section& section : sections_) {
        const std::string path = Canonical(section.path);
        const size_t length = ChildLength(path, parent);
        if (length == 0) continue;
        const std::string folded = path.substr(start, length);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
        seen.push_back(folded);
        // The name as the store spells it: the same bytes before folding.
        const size_t offset = section.path.find_first_not_of('\\');
        names.push_back(section.path.substr(offset + start, length));
    }
    return names;
}

std::optional<std::string> RegistryStore::ReadString(const std::string& keyPath,
                                                     const std::string& valueName) const {
    const std::string wanted = Canonical(keyPath);
    const std::string name = Folded(valueName);
    for (const Section& section : sections_) {
        if (Canonical(section.path) != wanted) continue;
        for (const auto& [key, value] : section.values) {
            if (Folded(key) == name) return value;
        }
    }
    return std::nullopt;
}

}  // namespace kerna::platform
