#include "udr/FileOperations.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace kerna::udr {
namespace {

using MissingFolders = DataRoot::MissingFolders;

// Makes the mode case-insensitive. The unsigned char parameter matters: toupper is undefined for
// negative char values other than EOF.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The status of what an entry names, never of what a link there points to.
bool Stat(const Entry& entry, struct stat& st) {
    if (entry.IsRoot()) return fstat(entry.folder.Get(), &st) == 0;
    return fstatat(entry.folder.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsFile(const Entry& entry) {
    struct stat st {};
    return Stat(entry, st) && S_ISREG(st.st_mode);
}

bool IsFolder(const Entry& entry) {
    struct stat st {};
    return Stat(entry, st) && S_ISDIR(st.st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The regular file an entry names, open for reading (never through a link), with its status;
// invalid for anything else.
UniqueFd OpenFile(const Entry& entry, struct stat& st) {
    struct stat named {};
    if (entry.IsRoot() || !Stat(entry, named) || !S_ISREG(named.st_mode)) return {};
    UniqueFd fd(openat(entry.folder.Get(), entry.name.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !SameFile(st, named)) return {};
    return fd;
}

// A database engine, the server's included, keeps a lock on every database file it has open.
// Where nobody holds one, the lock is ours until fd is closed, so that no engine opens the file
// while we replace or delete it.
bool LockUnlessHeld(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A new file of our own in a folder, with its name.
std::pair<UniqueFd, std::string> CreateTemporary(int folder) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".kerna-copy-%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        UniqueFd fd(
            openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.Valid() || errno != EEXIST) return {std::move(fd), name};
    }
    return {};
}

bool CopyBytes(int in, int out) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

void SyncFolder(int folder) {
    UniqueFd fd(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.Get());
}

// The target's name given to a complete, flushed copy: the file it named before, and any other
// name of that file, keeps its content.
bool ReplaceWith(int in, const struct stat& source, const Entry& to) {
    auto [out, temporary] = CreateTemporary(to.folder.Get());
    if (!out.Valid()) return false;
    bool written = CopyBytes(in, out.Get()) && fchmod(out.Get(), source.st_mode & 0777) == 0 &&
                   fsync(out.Get()) == 0;
    written = close(out.Release()) == 0 && written;
    if (!written ||
        renameat(to.folder.Get(), temporary.c_str(), to.folder.Get(), to.name.c_str()) != 0) {
        unlinkat(to.folder.Get(), temporary.c_str(), 0);
        return false;
    }
    SyncFolder(to.folder.Get());
    return true;
}

bool CopyFile(const Entry& from, const Entry& to) {
    struct stat source {};
    UniqueFd in = OpenFile(from, source);
    if (!in.Valid() || to.IsRoot()) return false;
    UniqueFd replaced;  // locked until the copy has taken its name
    struct stat target {};
    if (Stat(to, target)) {
        replaced = OpenFile(to, target);
        if (!replaced.Valid() || SameFile(target, source) || !LockUnlessHeld(replaced.Get())) {
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    return ReplaceWith(in.Get(), source, to);
}

bool DeleteFile(const Entry& entry) {
    struct stat st {};
    UniqueFd file = OpenFile(entry, st);
    return file.Valid() && LockUnlessHeld(file.Get()) &&
           unlinkat(entry.folder.Get(), entry.name.c_str(), 0) == 0;
}

bool MakeFolder(const Entry& entry) {
    if (!entry.IsRoot()) mkdirat(entry.folder.Get(), entry.name.c_str(), 0777);
    return IsFolder(entry);
}

// Only an empty folder goes: a data folder's files are deleted one by one by their owner.
bool RemoveFolder(const Entry& entry) {
    return !entry.IsRoot() && unlinkat(entry.folder.Get(), entry.name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

bool FileOperation(const DataRoot& root, const std::string& mode, const std::string& path1,
                   const std::string& path2) {
    std::string command = Upper(mode);
    if (command != "FEXIST" && command != "FCOPY" && command != "FDEL") return false;
    auto first = root.Resolve(path1);
    if (!first) return false;
    if (command == "FEXIST") return IsFile(*first);
    if (command == "FDEL") return DeleteFile(*first);
    auto second = root.Resolve(path2);
    return second && CopyFile(*first, *second);
}

bool DirectoryTest(const DataRoot& root, const std::string& mode, const std::string& path) {
    std::string command = Upper(mode);
    if (command != "DEXIST" && command != "MKDIR" && command != "RMDIR") return false;
    auto folder =
        root.Resolve(path, command == "MKDIR" ? MissingFolders::Create : MissingFolders::Refuse);
    if (!folder) return false;
    if (command == "DEXIST") return IsFolder(*folder);
    if (command == "MKDIR") return MakeFolder(*folder);
    return RemoveFolder(*folder);
}

std::string ShortName(const DataRoot& root, const std::string& path) {
    auto entry = root.Resolve(path);
    return entry ? entry->path.string() : std::string();
}

}  // namespace kerna::udr
