/*
 * Reads the configured root folder and decides whether a client's path may be used. The
 * constructor fixes the root in canonical form once; Resolve then rejects malformed paths by their
 * text, resolves links and compares the result with that root, giving nullopt on refusal.
 */
#include "udr/DataRoot.h"

#include <fstream>
#include <stdexcept>

namespace kerna::udr {
namespace fs = std::filesystem;
namespace {

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// The first non-empty value wins: a DataRoot line without a value is passed over and the search
// goes on. The key is case-sensitive.
std::optional<std::string> ReadDataRootSetting(const fs::path& configFile) {
    std::ifstream in(configFile);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos || Trim(line.substr(0, equals)) != "DataRoot") continue;
        std::string value = Trim(line.substr(equals + 1));
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

DataRoot::DataRoot(const std::string& folder) {
    fs::path path(folder);
    std::error_code ec;
    if (!path.is_absolute() || !fs::is_directory(path, ec)) {
        throw std::runtime_error("the data root " + folder + " is not an existing folder");
    }
    root_ = fs::canonical(path);
}

std::optional<fs::path> DataRoot::Resolve(const std::string& path) const {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    fs::path given(path);
    if (!given.is_absolute()) return std::nullopt;
    // Must come before normalising, which would fold a/../b into b and hide the component.
    for (const fs::path& part : given) {
        if (part == "..") return std::nullopt;
    }
    fs::path normal = given.lexically_normal();
    // A trailing slash leaves an empty last component: /data/x/ becomes /data/x, while / alone is
    // kept.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    std::error_code ec;
    // The weak form also resolves a target that does not exist yet, such as a folder about to be
    // made.
    fs::path resolved = fs::weakly_canonical(normal, ec);
    if (ec || !Contains(resolved) || HasLinkBelowRoot(resolved)) return std::nullopt;
    return resolved;
}

// Compares whole components: with root /data, /data2 gives ../data2 and is outside, while the root
// itself gives a single dot.
bool DataRoot::Contains(const fs::path& resolved) const {
    fs::path relative = resolved.lexically_relative(root_);
    return !relative.empty() && *relative.begin() != "..";
}

// A link that the resolution left in place points nowhere; writing through it could create
// its target outside the root.
bool DataRoot::HasLinkBelowRoot(const fs::path& resolved) const {
    fs::path walked = root_;
    for (const fs::path& part : resolved.lexically_relative(root_)) {
        if (part == ".") continue;
        walked /= part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(walked, ec))) return true;
    }
    return false;
}

}  // namespace kerna::udr
