#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace kerna::platform {
namespace {

// The path and the system's error travel with the exception, for the message to tell them.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

constexpr const char* kTemporaryMark = ".tmp-";

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

std::optional<long> WholeNumber(std::string_view text) {
    long value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || value < 0) return std::nullopt;
    return value;
}

// The writer of a temporary file from the tag after its mark ("HOST-PID-N"), when it ran on
// this host; a folder on a file server also holds the temporary files of other machines.
std::optional<pid_t> LocalWriterOf(std::string_view tag, const std::string& host) {
    const size_t counterDash = tag.rfind('-');
    if (counterDash == std::string_view::npos || !WholeNumber(tag.substr(counterDash + 1))) {
        return std::nullopt;
    }
    const std::string_view hostAndPid = tag.substr(0, counterDash);
    const size_t pidDash = hostAndPid.rfind('-');
    if (pidDash == std::string_view::npos || hostAndPid.substr(0, pidDash) != host) {
        return std::nullopt;
    }
    const std::optional<long> pid = WholeNumber(hostAndPid.substr(pidDash + 1));
    if (!pid || *pid <= 0) return std::nullopt;
    return static_cast<pid_t>(*pid);
}

bool ProcessAlive(pid_t pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

// A writer that was killed between its temporary file and the rename cannot clean up after
// itself; the next writer of the same file removes what such writers of this host left.
void RemoveAbandonedTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + kTemporaryMark;
    const std::string host = HostName();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::optional<pid_t> writer =
            LocalWriterOf(std::string_view(name).substr(prefix.size()), host);
        std::error_code ignored;
        if (writer && !ProcessAlive(*writer)) fs::remove(it->path(), ignored);
    }
}

// Creates a new, unique temporary file beside path; its name goes to tempPath.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = path + kTemporaryMark + HostName() + "-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + "-" + std::to_string(counter++);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool InGroup(gid_t group) {
    if (group == getegid()) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

// The rename would replace a file whatever its mode and hand it to this user, so a file its
// mode keeps this user from writing is refused (EACCES) and stays as it is. The mode decides,
// as for an ordinary user, also for root, whose privilege the rename does not need.
void RefuseProtectedTarget(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) != 0) return;
    const mode_t bit = existing.st_uid == geteuid() ? S_IWUSR
                       : InGroup(existing.st_gid)   ? S_IWGRP
                                                    : S_IWOTH;
    if ((existing.st_mode & bit) == 0) Fail("cannot write", path, EACCES);
}

bool KeepPermissionsOf(const std::string& path, int fd) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) != 0) return true;
    return fchmod(fd, existing.st_mode & 07777) == 0;
}

// True when the file holds exactly bytes; a file that cannot be read holds nothing.
bool Holds(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // One byte more than expected tells a longer file.
    std::string held(bytes.size() + 1, '\0');
    size_t have = 0;
    ssize_t got = 0;
    while (have < held.size()) {
        got = read(fd, held.data() + have, held.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<size_t>(got);
    }
    close(fd);
    return got >= 0 && have == bytes.size() && std::string_view(held).substr(0, have) == bytes;
}

void WriteReplacing(const std::string& path, std::string_view bytes) {
    RefuseProtectedTarget(path);
    std::string tempPath;
    const int fd = CreateTemporary(path, tempPath);
    if (fd < 0) Fail("cannot write", path, errno);
    const bool written = WriteAll(fd, bytes) && KeepPermissionsOf(path, fd) && fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = !written ? writeError : errno;
        unlink(tempPath.c_str());
        Fail("cannot write", path, error);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    RemoveAbandonedTemporaries(path);
    WriteReplacing(path, bytes);
}

void UpdateFileAtomically(const std::string& path, std::string_view bytes) {
    RemoveAbandonedTemporaries(path);
    if (!Holds(path, bytes)) WriteReplacing(path, bytes);
}

}  // namespace kerna::platform
