/*
 * Reads one line from the controlling terminal while echo is switched off. AskPasswordWithoutEcho
 * opens the terminal, and an EchoOff object holds the changed settings in a scope that ends before
 * the descriptor is closed, because restoring them needs it open. If echo cannot be switched off,
 * there is neither a prompt nor a read.
 */
#include "shell/TerminalPassword.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kerna {
namespace {

// Restores the terminal's echo however the read ends.
class EchoOff {
  public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios silent = saved_;
        // Only ECHO is cleared, so the terminal's own line editing, such as backspace, keeps
        // working.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(fd_, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff() {
        if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return active_; }

  private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// End of input closes the line just as a newline does, so an empty line gives "" while a read
// error gives nullopt.
std::optional<std::string> ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0) return std::nullopt;
        if (n == 0 || c == '\n') break;
        if (c != '\r') line += c;
    }
    return line;
}

}  // namespace

std::optional<std::string> AskPasswordWithoutEcho(const std::string& prompt) {
    // Opened by name so that the question reaches the user even when the standard streams are
    // redirected.
    const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> password;
    {
        EchoOff echoOff(fd);
        if (echoOff.Active() && write(fd, prompt.data(), prompt.size()) >= 0) {
            password = ReadLine(fd);
            (void)!write(fd, "\n", 1);
        }
    }
    close(fd);
    return password;
}

}  // namespace kerna
