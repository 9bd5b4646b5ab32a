#pragma once
// Stand-in for the window message posted to a calling program: a datagram on the Unix socket
// "<runtime dir>/kerna-caller-<CallerWindow>.sock" carrying the message number, the caller's
// parameter and the result code.

#include <cstdint>
#include <optional>
#include <string>

namespace kerna::platform {

struct CallerNotice {
    int64_t CallerWindow = 0;
    int64_t CallerMessage = 0;
    int64_t CallerParam = 0;
    int64_t ResultCode = 0;
};

std::string CallerSocketPath(int64_t callerWindow);

// Sends the notice to the caller's socket; false when nobody listens there.
bool PostCallerNotice(const CallerNotice& notice);

// The caller's side: binds the socket and waits for a notice (used by callers and tests).
class CallerListener {
  public:
    explicit CallerListener(int64_t callerWindow);
    ~CallerListener();
    CallerListener(const CallerListener&) = delete;
    CallerListener& operator=(const CallerListener&) = delete;

    bool Ok() const { return fd_ >= 0; }
    std::optional<CallerNotice> Wait(int timeoutMs);

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace kerna::platform
