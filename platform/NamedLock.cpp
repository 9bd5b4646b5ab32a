#include "platform/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/KnownFolders.h"

namespace kerna::platform {
namespace {

std::string LockPath(const std::string& name) {
    return JoinPath(RuntimeDir(), name + ".lock");
}

// flock needs no write access, so a lock file made by another user still works read-only.
int OpenLockFile(const std::string& name, bool create) {
    const int flags = O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0);
    return open(LockPath(name).c_str(), flags, 0666);
}

bool TryLock(int fd) {
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

}  // namespace

NamedLock::~NamedLock() {
    Release();
}

bool NamedLock::IsHeldElsewhere(const std::string& name) {
    const int fd = OpenLockFile(name, false);
    if (fd < 0) return false;
    const bool free = TryLock(fd);
    close(fd);  // closing drops the probe's own lock at once
    return !free;
}

bool NamedLock::Acquire(const std::string& name) {
    Release();
    const int fd = OpenLockFile(name, true);
    if (fd < 0) return false;
    if (!TryLock(fd)) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void NamedLock::Release() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
}

}  // namespace kerna::platform
