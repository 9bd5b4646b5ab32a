#pragma once
// The folder below which the server's file procedures may act, read from the plugin's
// configuration, and the resolution that keeps every path a client sends inside it. The root is
// opened once; a path is resolved from that descriptor one folder at a time without letting the
// kernel follow a link, and the procedures then act on the descriptor of the entry's folder, so
// that renaming entries inside the root between a check and its use cannot lead them out.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kerna::udr {

// The configuration file beside the plugin: "DataRoot = /path" (blank lines and lines
// starting with '#' are ignored).
inline constexpr const char* kConfigFileName = "kerna_fileops.conf";

// The DataRoot value of a configuration file; nullopt when the file cannot be read or has no
// such line.
std::optional<std::string> ReadDataRootSetting(const std::filesystem::path& configFile);

// An open file descriptor, closed with its owner.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();

  private:
    int fd_ = -1;
};

// A path resolved below the root: the folder that holds its last component, open, and that
// component's name there (which need not exist). Every link on the way, the last component's
// included, has been resolved inside the root.
struct Entry {
    UniqueFd folder;
    std::string name;            // empty for the root itself, which folder then is
    std::filesystem::path path;  // the canonical form, links resolved

    bool IsRoot() const { return name.empty(); }
};

class DataRoot {
  public:
    // How the folders of a path are opened: all at once by openat2 (falling back to the walk on
    // a kernel without it), or by the walk of one openat per folder alone.
    enum class Walk { Kernel, ByComponent };
    // Whether Resolve makes the missing folders of a path (not its last component).
    enum class MissingFolders { Refuse, Create };

    // Opens the root. Throws std::runtime_error when folder is not an absolute path to an
    // existing folder.
    explicit DataRoot(const std::string& folder, Walk walk = Walk::Kernel);

    // The canonical form of the root (symbolic links resolved).
    const std::filesystem::path& Path() const { return root_; }

    // The entry of an absolute path that names the root (in its canonical or its configured
    // form) or something below it; nullopt for an empty or relative path, a ".." component, a
    // NUL byte, a file on the way, a missing folder on the way (unless created), or a symbolic
    // link that leads out of the root, into a loop or through more than 40 links.
    std::optional<Entry> Resolve(const std::string& path,
                                 MissingFolders missing = MissingFolders::Refuse) const;

  private:
    using Parts = std::vector<std::string>;
    struct LinkMet {
        size_t index;
        std::string text;
    };

    std::optional<Parts> PartsBelowRoot(const std::filesystem::path& path) const;
    std::optional<Parts> FollowLink(const Parts& parts, const LinkMet& link) const;
    std::variant<std::monostate, Entry, LinkMet> Descend(const Parts& parts,
                                                         MissingFolders missing) const;
    UniqueFd OpenFoldersAtOnce(const Parts& parts, size_t count) const;

    std::filesystem::path root_;
    std::filesystem::path configured_;
    UniqueFd fd_;
    Walk walk_;
};

}  // namespace kerna::udr
