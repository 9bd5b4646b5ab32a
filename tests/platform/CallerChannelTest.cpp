/*
 * Sends notices to a caller window over Unix datagram sockets and checks delivery, byte layout and
 * failure. A listener binds a socket file whose name carries the window number, a post sends one
 * datagram to that path, and Wait hands it out or gives up after its timeout. Listeners are bound
 * before anything is posted to them, because a post with nobody listening fails instead of
 * waiting. Raw sockets take the place of one side where the exact bytes or a dead owner matter.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/CallerChannel.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kerna::platform {
namespace {

// Points the runtime folder at a fresh directory per test, so socket files of other tests or of a
// running program cannot interfere.
class CallerChannelTest : public ::testing::Test {
  protected:
    CallerChannelTest() { env_.Set("KERNA_RUNTIME_DIR", dir_.Path()); }
    test::TempDir dir_;
    test::ScopedEnv env_;
};

// A bare datagram socket at the caller's path, to see the bytes exactly as a caller gets them.
int BindRawSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds keeps the final zero from the initializer, so the
    // path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(CallerChannelTest, SocketPathNamesTheCallerWindow) {
    EXPECT_EQ(CallerSocketPath(4711), dir_.Path() + "/kerna-caller-4711.sock");
}

TEST_F(CallerChannelTest, ListenerReceivesTheNoticeFromAnotherProcess) {
    // Bound before the fork, so the child cannot post too early. The datagram then waits in the
    // socket's queue while the parent reaps the child.
    CallerListener listener(1234);
    ASSERT_TRUE(listener.Ok());
    const pid_t pid = fork();
    if (pid == 0) {
        const bool posted = PostCallerNotice({1234, 0x8001, 5, 2});
        _exit(posted ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto notice = listener.Wait(2000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->CallerWindow, 1234);
    EXPECT_EQ(notice->CallerMessage, 0x8001);
    EXPECT_EQ(notice->CallerParam, 5);
    EXPECT_EQ(notice->ResultCode, 2);
    // A notice is handed out once; the second wait finds the queue empty.
    EXPECT_FALSE(listener.Wait(50).has_value());
}

TEST_F(CallerChannelTest, DatagramIsFourLittleEndianInt64s) {
    const std::string path = CallerSocketPath(7);
    const int fd = BindRawSocket(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(PostCallerNotice({7, 0x0102030405060708, -2, 1}));
    // Twice the expected size, so that a datagram longer than 32 bytes shows up in got instead of
    // being cut to fit.
    unsigned char bytes[64] = {};
    const ssize_t got = recv(fd, bytes, sizeof bytes, 0);
    close(fd);
    // Closing a Unix socket leaves its file behind, so it is removed separately.
    unlink(path.c_str());
    // In order window, message, parameter and result, lowest byte first: the message
    // 0x0102030405060708 starts with 0x08, and -2 is 0xFE followed by seven 0xFF.
    const unsigned char expected[32] = {
        7,    0,    0,    0,    0,    0,    0,    0,     //
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  //
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
        1,    0,    0,    0,    0,    0,    0,    0,
    };
    ASSERT_EQ(got, 32);
    EXPECT_EQ(std::memcmp(bytes, expected, 32), 0);
}

TEST_F(CallerChannelTest, ExtremeValuesSurviveTheTrip) {
    CallerListener listener(-3);
    ASSERT_TRUE(listener.Ok());
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    ASSERT_TRUE(PostCallerNotice({-3, kMax, kMin, 0}));
    const auto notice = listener.Wait(1000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->CallerWindow, -3);
    EXPECT_EQ(notice->CallerMessage, kMax);
    EXPECT_EQ(notice->CallerParam, kMin);
    EXPECT_EQ(notice->ResultCode, 0);
}

TEST_F(CallerChannelTest, PostFailsWhenNobodyListens) {
    EXPECT_FALSE(PostCallerNotice({99, 1, 1, 0}));
    {
        CallerListener gone(99);
        ASSERT_TRUE(gone.Ok());
    }
    // The listener's destructor removes its socket file.
    EXPECT_FALSE(std::filesystem::exists(CallerSocketPath(99)));
    EXPECT_FALSE(PostCallerNotice({99, 1, 1, 0}));

    // A socket file whose owner died without cleaning up.
    const int fd = BindRawSocket(CallerSocketPath(98));
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_FALSE(PostCallerNotice({98, 1, 1, 0}));
    // The dead owner's file still occupies the path, where a plain bind would fail with "address
    // in use"; the new listener has to take it over.
    CallerListener reborn(98);
    ASSERT_TRUE(reborn.Ok());
    EXPECT_TRUE(PostCallerNotice({98, 1, 1, 0}));
    EXPECT_TRUE(reborn.Wait(1000).has_value());
}

TEST_F(CallerChannelTest, ListenerSkipsForeignDatagramsAndTimesOut) {
    CallerListener listener(5);
    ASSERT_TRUE(listener.Ok());
    EXPECT_FALSE(listener.Wait(30).has_value());

    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, CallerSocketPath(5).c_str(), sizeof address.sun_path - 1);
    const char junk[] = "not a notice";
    // With its terminating zero the junk is 13 bytes long, not the 32 of a notice.
    ASSERT_GT(
        sendto(fd, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    EXPECT_FALSE(listener.Wait(50).has_value());
    ASSERT_TRUE(PostCallerNotice({5, 10, 20, 1}));
    const auto notice = listener.Wait(1000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->CallerParam, 20);
}

TEST_F(CallerChannelTest, TooLongRuntimePathIsRefusedCleanly) {
    // The folder alone has 121 characters, more than the 108 bytes Linux gives a socket path.
    // Listener and post must both fail rather than use a shortened path.
    env_.Set("KERNA_RUNTIME_DIR", "/" + std::string(120, 'x'));
    CallerListener listener(1);
    EXPECT_FALSE(listener.Ok());
    EXPECT_FALSE(listener.Wait(10).has_value());
    EXPECT_FALSE(PostCallerNotice({1, 1, 1, 1}));
}

}  // namespace
}  // namespace kerna::platform
