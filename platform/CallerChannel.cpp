/*
 * Carries a small fixed-size notice from one process to another over a Unix datagram socket whose
 * path is derived from the caller's window number. The receiver binds that path for as long as its
 * listener lives, and the sender computes the same path and sends a single datagram to it. The
 * listener has to exist before the notice is posted, since a send to a path nobody has bound
 * fails.
 */
#include "platform/CallerChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/KnownFolders.h"

namespace kerna::platform {
namespace {

// Datagram layout: CallerWindow, CallerMessage, CallerParam, ResultCode, each a signed 64-bit
// little-endian integer.
constexpr size_t kFieldCount = 4;
constexpr size_t kDatagramSize = kFieldCount * 8;
using Datagram = std::array<unsigned char, kDatagramSize>;

// Going through uint64_t keeps negative values intact: -1 becomes eight 0xFF bytes, and 258
// becomes 02 01 followed by six zeros.
void PutInt64(unsigned char* at, int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int64_t GetInt64(const unsigned char* at) {
    uint64_t bits = 0;
    // The cast comes before the shift because a plain byte would be promoted to int, too narrow
    // for shifts up to 56.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(at[i]) << (8 * i);
    return static_cast<int64_t>(bits);
}

Datagram Encode(const CallerNotice& notice) {
    Datagram bytes{};
    PutInt64(&bytes[0], notice.CallerWindow);
    PutInt64(&bytes[8], notice.CallerMessage);
    PutInt64(&bytes[16], notice.CallerParam);
    PutInt64(&bytes[24], notice.ResultCode);
    return bytes;
}

CallerNotice Decode(const Datagram& bytes) {
    return CallerNotice{GetInt64(&bytes[0]), GetInt64(&bytes[8]), GetInt64(&bytes[16]),
                        GetInt64(&bytes[24])};
}

// False when the path does not fit a socket address.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // A length equal to the array is refused too, as the copy below includes the terminating NUL.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::string CallerSocketPath(int64_t callerWindow) {
    return JoinPath(RuntimeDir(), "kerna-caller-" + std::to_string(callerWindow) + ".sock");
}

bool PostCallerNotice(const CallerNotice& notice) {
    sockaddr_un address;
    if (!MakeAddress(CallerSocketPath(notice.CallerWindow), address)) return false;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const Datagram bytes = Encode(notice);
    // Like posting a window message: never wait for a caller that does not read.
    const ssize_t sent = sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
    // True means the datagram was handed to the socket, not that the caller has read it.
    return sent == static_cast<ssize_t>(bytes.size());
}

CallerListener::CallerListener(int64_t callerWindow) : path_(CallerSocketPath(callerWindow)) {
    sockaddr_un address;
    if (!MakeAddress(path_, address)) return;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // bind refuses a path that already exists, even when no process holds its socket any more.
    unlink(path_.c_str());  // a socket file left by a listener that died
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return;
    }
    // Set only after bind succeeds; Wait and the destructor take a negative fd_ as not listening.
    fd_ = fd;
}

CallerListener::~CallerListener() {
    if (fd_ < 0) return;
    close(fd_);
    unlink(path_.c_str());
}

std::optional<CallerNotice> CallerListener::Wait(int timeoutMs) {
    if (fd_ < 0) return std::nullopt;
    using Clock = std::chrono::steady_clock;
    // Fixed once, so signals and foreign datagrams cannot stretch the wait: with 500 ms and a
    // stray one after 200, about 300 remain.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd waiting{fd_, POLLIN, 0};
        // Clamped at 0 because poll takes a negative timeout as endless; a timeoutMs of 0 still
        // picks up a notice already queued.
        const int ready = poll(&waiting, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        Datagram bytes{};
        // MSG_TRUNC makes recv return the real length, so a 40-byte datagram gives 40 and is not
        // mistaken for a 32-byte notice.
        const ssize_t got = recv(fd_, bytes.data(), bytes.size(), MSG_TRUNC);
        // Datagrams of any other size are not ours; keep waiting for a notice.
        if (got == static_cast<ssize_t>(bytes.size())) return Decode(bytes);
    }
}

}  // namespace kerna::platform
