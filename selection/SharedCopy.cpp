#include "selection/SharedCopy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/FileFailure.h"
#include "common/TextCase.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// Temporaries are ".kerna-copy-<pid>-<file name>": hidden, and never a data file's name.
constexpr const char* kTempPrefix = ".kerna-copy-";
// One read's worth, and so the longest stretch between two progress calls: a file of 2,500,000
// bytes needs at least three reads.
constexpr size_t kBlockSize = 1 << 20;

std::string Reason(FileAction action, const std::string& path, int error) {
    return FileFailureText(action, path, std::error_code(error, std::generic_category()));
}

// Drops the last extension and the case, so "data.fdb" and "DATA.INI" both give "DATA".
std::string StemOf(const std::string& name) {
    return UpperAscii(fs::path(name).stem().string());
}

std::string TempName(const std::string& name) {
    return kTempPrefix + std::to_string(getpid()) + "-" + name;
}

// The process id in a temporary's name; 0 when the name is not one of ours.
pid_t TempOwner(const std::string& name) {
    const std::string prefix = kTempPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    pid_t pid = 0;
    const auto [next, ec] = std::from_chars(begin, end, pid);
    // The digits must be followed by '-': ".kerna-copy-412-DATA.FDB" gives 412, while
    // ".kerna-copy-412" and ".kerna-copy-x-DATA.FDB" give 0.
    return ec == std::errc() && next != end && *next == '-' ? pid : 0;
}

bool ProcessAlive(pid_t pid) {
    // Signal 0 delivers nothing and only tests the id. EPERM means that the process exists but
    // belongs to another user, so it counts as alive.
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A file descriptor closed however the scope is left.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool Close() {
        const int fd = fd_;
        // Cleared before the close, so the destructor does not close the same number again, which
        // could by then belong to another open file.
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

// Copies one file completely to temp, flushed to disk; false with the reason when it fails.
bool CopyToTemporary(const std::string& from, const std::string& temp, const CopyProgress& progress,
                     std::string& error) {
    Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        error = Reason(FileAction::Read, from, errno);
        return false;
    }
    struct stat info {};
    if (fstat(in.get(), &info) != 0) {
        error = Reason(FileAction::Read, from, errno);
        return false;
    }
    Fd out(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
    if (out.get() < 0) {
        error = Reason(FileAction::Write, temp, errno);
        return false;
    }
    std::vector<char> block(kBlockSize);
    off_t copied = 0;
    for (;;) {
        const ssize_t got = read(in.get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Reason(FileAction::Read, from, errno);
            return false;
        }
        if (got == 0) break;
        if (!WriteAll(out.get(), block.data(), static_cast<size_t>(got))) {
            error = Reason(FileAction::Write, temp, errno);
            return false;
        }
        copied += got;
        if (progress) progress();
    }
    // A source that shrank while it was read gives no complete copy.
    if (copied != info.st_size) {
        error = "the file changed while it was copied: " + from;
        return false;
    }
    if (fsync(out.get()) != 0 || !out.Close()) {
        error = Reason(FileAction::Write, temp, errno);
        return false;
    }
    return true;
}

// Flushes the folder's entries: fsync on a file does not cover the name that a rename gave it.
bool SyncFolder(const std::string& folder) {
    Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && fsync(dir.get()) == 0;
}

// Resolves links, "." and ".." as far as the path exists, so that different spellings compare
// equal: "/srv/x/../../etc/" becomes "/etc" when "/srv/x" is an ordinary folder.
std::string Normal(const std::string& folder) {
    std::error_code ec;
    fs::path path = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) path = fs::absolute(fs::path(folder), ec).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::vector<std::string> DataFileNames(const std::string& folder) {
    const std::string stem = StemOf(Env().DataFile);
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened sets ec and ends the loop at once, which gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && TempOwner(name) == 0 && StemOf(name) == stem) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool IsRootOrSystemFolder(const std::string& folder) {
    static const std::array<const char*, 16> kSystemFolders = {
        "/bin",  "/boot", "/dev", "/etc",  "/lib", "/lib32", "/lib64", "/libx32",
        "/proc", "/root", "/run", "/sbin", "/sys", "/usr",   "/var",   "/home"};
    const std::string path = Normal(folder);
    // With no SystemDir set, the comparison falls back to "/", which the first test already
    // covers.
    if (path == "/" || path == Normal(Env().SystemDir.empty() ? "/" : Env().SystemDir)) {
        return true;
    }
    // Only the listed folder itself matches here: "/home" is refused, "/home/data" is not.
    for (const char* system : kSystemFolders) {
        if (path == system) return true;
    }
    // Below these three, everything is refused. The closing slash keeps a folder such as
    // "/devdata" from matching "/dev/".
    for (const char* inside : {"/proc/", "/sys/", "/dev/"}) {
        if (path.compare(0, std::strlen(inside), inside) == 0) return true;
    }
    return false;
}

int RemoveStaleCopies(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = TempOwner(it->path().filename().string());
        // This process's own temporaries count as left over too, so the function must run before a
        // copy creates its own.
        if (owner == 0 || (owner != getpid() && ProcessAlive(owner))) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

bool CopyDataFiles(const std::string& source, const std::string& target,
                   const CopyProgress& progress, std::string& error) {
    if (IsRootOrSystemFolder(source) || IsRootOrSystemFolder(target)) {
        error = "指定ディレクトリ[" + source + "->" + target + "]の複写・移動はできません。 ";
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        error = Reason(FileAction::Read, source, ENOENT);
        return false;
    }
    fs::create_directories(target, ec);
    if (ec) {
        error = FileFailureText(FileAction::CreateFolder, target, ec);
        return false;
    }
    RemoveStaleCopies(target);
    const std::vector<std::string> names = DataFileNames(source);
    std::vector<std::string> temps;
    bool complete = true;
    for (const std::string& name : names) {
        const std::string temp = (fs::path(target) / TempName(name)).string();
        temps.push_back(temp);
        if (!CopyToTemporary((fs::path(source) / name).string(), temp, progress, error)) {
            complete = false;
            break;
        }
    }
    // Only complete copies replace the data's files; the names are swapped in one burst.
    for (size_t i = 0; complete && i < temps.size(); ++i) {
        const std::string final = (fs::path(target) / names[i]).string();
        if (rename(temps[i].c_str(), final.c_str()) != 0) {
            error = Reason(FileAction::Replace, final, errno);
            complete = false;
        }
    }
    for (const std::string& temp : temps) unlink(temp.c_str());
    if (complete && !SyncFolder(target)) {
        error = Reason(FileAction::Flush, target, errno);
        complete = false;
    }
    return complete;
}

bool DeleteDataFolder(const std::string& folder, std::string& error) {
    if (IsRootOrSystemFolder(folder)) {
        error = "ルート・システムディレクトリは、削除できません。<" + folder + "> ";
        return false;
    }
    std::error_code ec;
    // A folder that does not exist is no error, so deleting it again still returns true.
    fs::remove_all(folder, ec);
    if (ec) error = "cannot delete " + folder + ": " + ec.message();
    return !ec;
}

}  // namespace kerna
