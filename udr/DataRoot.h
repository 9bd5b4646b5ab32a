#pragma once
// The folder below which the server's file procedures may act, read from the plugin's
// configuration, and the check that keeps every path a client sends inside it.

#include <filesystem>
#include <optional>
#include <string>

namespace kerna::udr {

// The configuration file beside the plugin: "DataRoot = /path" (blank lines and lines
// starting with '#' are ignored).
inline constexpr const char* kConfigFileName = "kerna_fileops.conf";

// The DataRoot value of a configuration file; nullopt when the file cannot be read or has no
// such line.
std::optional<std::string> ReadDataRootSetting(const std::filesystem::path& configFile);

class DataRoot {
  public:
    // Throws std::runtime_error when folder is not an absolute path to an existing folder.
    explicit DataRoot(const std::string& folder);

    // The canonical form of the root (symbolic links resolved).
    const std::filesystem::path& Path() const { return root_; }

    // The path with its symbolic links resolved when it lies inside the root (the root itself
    // included); nullopt for an empty or relative path, a ".." component, a NUL byte, or a
    // path that a symbolic link leads out of the root or into nowhere.
    std::optional<std::filesystem::path> Resolve(const std::string& path) const;

  private:
    bool Contains(const std::filesystem::path& resolved) const;
    bool HasLinkBelowRoot(const std::filesystem::path& resolved) const;

    std::filesystem::path root_;
};

}  // namespace kerna::udr
