#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace kerna::platform {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The temporary file of a writer that is still busy or was stopped, once it is there.
std::string TemporaryOf(const std::string& folder, const std::string& target) {
    for (int wait = 0; wait < 500; ++wait) {
        for (const std::string& name : Names(folder)) {
            if (name != target) return name;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

extern "C" void StayInTheWrite(int) {
    for (;;) pause();
}

// A second process that writes 4,000 bytes over path atomically but may write only 100 bytes
// to any file: it is stopped inside the write, its temporary file half written. Killed, it is
// a writer that died before its rename; Stalled, it stays alive inside the write until killed.
class InterruptedWriter {
  public:
    enum class Ending { Killed, Stalled };

    InterruptedWriter(const std::string& path, Ending ending) {
        pid_ = fork();
        if (pid_ != 0) return;
        if (ending == Ending::Stalled) signal(SIGXFSZ, StayInTheWrite);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomically(path, std::string(4000, 'n'));
        } catch (...) {
        }
        _exit(0);
    }
    ~InterruptedWriter() { Kill(); }
    InterruptedWriter(const InterruptedWriter&) = delete;
    InterruptedWriter& operator=(const InterruptedWriter&) = delete;

    // The signal that ended the writer, 0 when it exited.
    int Kill() {
        if (pid_ <= 0) return 0;
        kill(pid_, SIGKILL);
        return Reap();
    }
    int Reap() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) pid_ = 0;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

  private:
    pid_t pid_ = -1;
};

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingBeside) {
    test::TempDir dir;
    const std::string path = dir.File("out.xml");
    test::WriteFile(path, "old");
    WriteFileAtomically(path, "new contents");
    EXPECT_EQ(test::ReadFile(path), "new contents");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.xml"});
}

// The mode of an existing target as it applies to this user decides: a file the user may not
// write stays as it was (also for root, whom the rename would let replace anything); one the
// user may write is replaced and keeps its mode. Another owner is uid 65534 (root only).
TEST(WriteFileAtomically, RefusesATargetTheUserMayNotWriteAndKeepsTheModeOfOneItMay) {
    struct Case {
        const char* what;
        bool otherOwner;
        mode_t mode;
        bool written;
    };
    const Case cases[] = {
        {"own, read only", false, 0444, false},
        {"own, owner may write", false, 0640, true},
        {"another's, read only", true, 0444, false},
        {"another's, only its owner may write", true, 0644, false},
        {"another's, anyone may write", true, 0666, true},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("out.xml");
        test::WriteFile(path, "old");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        if (c.otherOwner && chown(path.c_str(), 65534, 65534) != 0) continue;
        if (c.written) {
            EXPECT_NO_THROW(WriteFileAtomically(path, "new")) << c.what;
            EXPECT_EQ(test::ReadFile(path), "new") << c.what;
        } else {
            try {
                WriteFileAtomically(path, "new");
                ADD_FAILURE() << c.what << ": written";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(std::strerror(EACCES)), std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(test::ReadFile(path), "old") << c.what;
        }
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.xml"}) << c.what;
    }
}

TEST(WriteFileAtomically, AWriterKilledInTheWriteKeepsTheOldFileAndTheNextWriteClearsUp) {
    test::TempDir dir;
    const std::string path = dir.File("out.xml");
    test::WriteFile(path, "old");
    InterruptedWriter writer(path, InterruptedWriter::Ending::Killed);
    ASSERT_EQ(writer.Reap(), SIGXFSZ);
    const std::string left = TemporaryOf(dir.Path(), "out.xml");
    ASSERT_FALSE(left.empty()) << "the killed writer left no temporary file";
    EXPECT_EQ(test::ReadFile(path), "old");

    WriteFileAtomically(path, "new");
    EXPECT_EQ(test::ReadFile(path), "new");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.xml"});
}

TEST(UpdateFileAtomically, LeavesAFileThatHoldsTheBytesAndClearsUpAnyway) {
    test::TempDir dir;
    const std::string path = dir.File("set.ini");
    test::WriteFile(path, "K=v\r\n");
    InterruptedWriter writer(path, InterruptedWriter::Ending::Killed);
    ASSERT_EQ(writer.Reap(), SIGXFSZ);
    ASSERT_FALSE(TemporaryOf(dir.Path(), "set.ini").empty());
    struct stat held {};
    ASSERT_EQ(stat(path.c_str(), &held), 0);

    UpdateFileAtomically(path, "K=v\r\n");
    struct stat now {};
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, held.st_ino);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"set.ini"});

    // A prefix, a longer file and other bytes of the same length are all written.
    for (const std::string bytes : {"K=v", "K=v\r\nL=w\r\n", "K=w\r\n"}) {
        UpdateFileAtomically(path, bytes);
        EXPECT_EQ(test::ReadFile(path), bytes);
    }
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, held.st_ino);
}

TEST(WriteFileAtomically, KeepsTheTemporaryFileOfAWriterStillAtWork) {
    test::TempDir dir;
    const std::string path = dir.File("out.xml");
    InterruptedWriter writer(path, InterruptedWriter::Ending::Stalled);
    const std::string busy = TemporaryOf(dir.Path(), "out.xml");
    ASSERT_FALSE(busy.empty());

    WriteFileAtomically(path, "mine");
    EXPECT_TRUE(fs::exists(dir.File(busy)));
    EXPECT_EQ(writer.Kill(), SIGKILL);
    WriteFileAtomically(path, "mine again");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.xml"});
}

// Only what a dead writer of this host left for the same target goes: a file server's folder
// holds other machines' temporary files, and a name can merely look like one.
TEST(WriteFileAtomically, LeavesWhatIsNotAnAbandonedTemporaryOfTheTarget) {
    test::TempDir dir;
    const std::string path = dir.File("out.xml");
    InterruptedWriter writer(path, InterruptedWriter::Ending::Killed);
    writer.Reap();
    const std::string left = TemporaryOf(dir.Path(), "out.xml");
    ASSERT_FALSE(left.empty());
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    // left is "out.xml" + ".tmp-HOST" + "-PID-N".
    const std::string mark = left.substr(std::string("out.xml").size());
    const std::string pidAndCounter = left.substr(left.find(host) + std::string(host).size());
    const std::set<std::string> others = {
        "out.xml.tmp-other-host" + pidAndCounter,  // another machine's writer
        "other.xml" + mark,                        // another file's writer
        "out.xml.tmp-notes",
        "out.xml.tmp-" + std::string(host) + "-x-1",
    };
    for (const std::string& name : others) fs::copy_file(dir.File(left), dir.File(name));
    fs::remove(dir.File(left));

    WriteFileAtomically(path, "new");
    std::set<std::string> expected = others;
    expected.insert("out.xml");
    EXPECT_EQ(Names(dir.Path()), expected);
}

}  // namespace
}  // namespace kerna::platform
