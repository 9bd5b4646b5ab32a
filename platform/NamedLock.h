#pragma once
// Stand-in for the named mutexes that keep programs of the suite apart: an flock on
// "<runtime dir>/<name>.lock". A lock "can be opened" when another live process holds it.

#include <string>

namespace kerna::platform {

class NamedLock {
  public:
    NamedLock() = default;
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // True when another process currently holds the named lock.
    static bool IsHeldElsewhere(const std::string& name);
    // Takes the lock for the life of this object; false when someone else holds it.
    bool Acquire(const std::string& name);
    void Release();
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace kerna::platform
