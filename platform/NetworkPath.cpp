/*
 * Decides whether a path is on the network, first by its spelling and then by the type of the file
 * system that holds it. The spelling test comes first because it needs no disk access.
 */
#include "platform/NetworkPath.h"

#include <sys/vfs.h>

#include <filesystem>

namespace kerna::platform {
namespace {

namespace fs = std::filesystem;

constexpr unsigned long kNfsMagic = 0x6969;
constexpr unsigned long kSmbMagic = 0x517B;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsUncName(const std::string& path) {
    return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
}

bool IsNetworkFileSystem(const fs::path& path) {
    struct statfs info {};
    // A path that statfs cannot examine counts as local.
    if (statfs(path.c_str(), &info) != 0) return false;
    // The mask drops sign-extension bits that would keep 0xFF534D42 from matching.
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
    return type == kNfsMagic || type == kSmbMagic || type == kCifsMagic || type == kSmb2Magic;
}

// A path that does not exist yet lies on the file system of its nearest existing parent.
fs::path NearestExisting(fs::path path) {
    std::error_code ec;
    while (!path.empty() && !fs::exists(path, ec)) {
        const fs::path parent = path.parent_path();
        // The root is its own parent, so the climb must stop here.
        if (parent == path) break;
        path = parent;
    }
    return path.empty() ? fs::path(".") : path;
}

}  // namespace

bool IsNetworkPath(const std::string& path) {
    if (path.empty()) return false;
    if (IsUncName(path)) return true;
    return IsNetworkFileSystem(NearestExisting(path));
}

}  // namespace kerna::platform
