#include "udr/DataRoot.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace kerna::udr {
namespace fs = std::filesystem;
namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// Set once openat2 answered that the kernel lacks it.
std::atomic<bool> openat2Missing{false};

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The names of a path's components, without its root, "." and the empty name of a trailing
// separator.
std::vector<std::string> Names(const fs::path& path) {
    std::vector<std::string> names;
    for (const fs::path& part : path.relative_path()) {
        if (part != "." && !part.empty()) names.push_back(part.string());
    }
    return names;
}

bool IsLink(int folder, const std::string& name) {
    struct stat st {};
    return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> ReadLink(int folder, const std::string& name) {
    std::string text(PATH_MAX, '\0');
    ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<size_t>(length) >= text.size()) return std::nullopt;
    text.resize(static_cast<size_t>(length));
    return text;
}

// One folder below another, never through a link.
UniqueFd OpenFolder(int parent, const std::string& name) {
    return UniqueFd(openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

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

DataRoot::DataRoot(const std::string& folder, Walk walk) : walk_(walk) {
    fs::path path(folder);
    std::error_code ec;
    if (!path.is_absolute() || !fs::is_directory(path, ec)) {
        throw std::runtime_error("the data root " + folder + " is not an existing folder");
    }
    root_ = fs::canonical(path);
    configured_ = path.lexically_normal();
    fd_ = UniqueFd(open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.Valid()) throw std::runtime_error("the data root " + folder + " cannot be opened");
}

std::optional<Entry> DataRoot::Resolve(const std::string& path, MissingFolders missing) const {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    fs::path given(path);
    if (!given.is_absolute()) return std::nullopt;
    for (const fs::path& part : given) {
        if (part == "..") return std::nullopt;
    }
    std::optional<Parts> parts = PartsBelowRoot(given);
    for (int links = 0; parts && links <= kMaxLinks; ++links) {
        auto step = Descend(*parts, missing);
        if (auto* entry = std::get_if<Entry>(&step)) return std::move(*entry);
        auto* link = std::get_if<LinkMet>(&step);
        if (!link) return std::nullopt;
        parts = FollowLink(*parts, *link);
    }
    return std::nullopt;
}

// The components below the root of a path written from the root's canonical or configured form.
std::optional<DataRoot::Parts> DataRoot::PartsBelowRoot(const fs::path& path) const {
    Parts names = Names(path);
    for (const fs::path& root : {root_, configured_}) {
        Parts rootNames = Names(root);
        if (names.size() >= rootNames.size() &&
            std::equal(rootNames.begin(), rootNames.end(), names.begin())) {
            return Parts(names.begin() + static_cast<long>(rootNames.size()), names.end());
        }
    }
    return std::nullopt;
}

// The components that replace a link met at link.index and those before it: its text, taken
// from the root when absolute, else from the link's folder, where "..", which never climbs above
// the root, is taken lexically (the folders before the link are no links).
std::optional<DataRoot::Parts> DataRoot::FollowLink(const Parts& parts, const LinkMet& link) const {
    if (link.text.empty()) return std::nullopt;
    fs::path target(link.text);
    const auto linkAt = parts.begin() + static_cast<long>(link.index);
    Parts resolved;
    if (target.is_absolute()) {
        auto below = PartsBelowRoot(target.lexically_normal());
        if (!below) return std::nullopt;
        resolved = std::move(*below);
    } else {
        resolved.assign(parts.begin(), linkAt);
        for (const std::string& name : Names(target)) {
            if (name != "..") {
                resolved.push_back(name);
            } else if (resolved.empty()) {
                return std::nullopt;
            } else {
                resolved.pop_back();
            }
        }
    }
    resolved.insert(resolved.end(), linkAt + 1, parts.end());
    return resolved;
}

// The folder of the first count components, opened by the kernel in one call that refuses any
// link and anything outside the root; invalid when it cannot (a link, a missing folder, a kernel
// without openat2), and the walk then meets the same names one by one.
UniqueFd DataRoot::OpenFoldersAtOnce(const Parts& parts, size_t count) const {
    if (walk_ != Walk::Kernel || count < 2 || openat2Missing) return {};
    std::string relative;
    for (size_t i = 0; i < count; ++i) relative += (i ? "/" : "") + parts[i];
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, fd_.Get(), relative.c_str(), &how, sizeof how);
    if (fd < 0 && errno == ENOSYS) openat2Missing = true;
    return UniqueFd(static_cast<int>(fd));
}

// The entry of parts, or the first link on the way (the last component included).
std::variant<std::monostate, Entry, DataRoot::LinkMet> DataRoot::Descend(
    const Parts& parts, MissingFolders missing) const {
    Entry entry{UniqueFd(fcntl(fd_.Get(), F_DUPFD_CLOEXEC, 0)), {}, root_};
    if (!entry.folder.Valid()) return {};
    if (parts.empty()) return entry;
    size_t i = 0;
    if (UniqueFd folders = OpenFoldersAtOnce(parts, parts.size() - 1); folders.Valid()) {
        entry.folder = std::move(folders);
        for (; i + 1 < parts.size(); ++i) entry.path /= parts[i];
    }
    for (; i + 1 < parts.size(); ++i) {
        const std::string& name = parts[i];
        UniqueFd next = OpenFolder(entry.folder.Get(), name);
        if (!next.Valid() && errno == ENOENT && missing == MissingFolders::Create) {
            if (mkdirat(entry.folder.Get(), name.c_str(), 0777) != 0 && errno != EEXIST) return {};
            next = OpenFolder(entry.folder.Get(), name);
        }
        if (!next.Valid()) {
            if (errno != ENOTDIR && errno != ELOOP) return {};
            if (!IsLink(entry.folder.Get(), name)) return {};
            auto text = ReadLink(entry.folder.Get(), name);
            if (!text) return {};
            return LinkMet{i, *text};
        }
        entry.folder = std::move(next);
        entry.path /= name;
    }
    const std::string& last = parts.back();
    if (IsLink(entry.folder.Get(), last)) {
        auto text = ReadLink(entry.folder.Get(), last);
        if (!text) return {};
        return LinkMet{parts.size() - 1, *text};
    }
    entry.name = last;
    entry.path /= last;
    return entry;
}

}  // namespace kerna::udr
