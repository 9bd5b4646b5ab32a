/*
 * Checks a lock that is known by name across processes, with forked children as the other party.
 * LockHolder keeps a lock in a child until told to leave or killed, ChildVerdict asks a new
 * process how it sees a name, and the tests compare both with what NamedLock says in the parent.
 * Pipes and waitpid fix the order of events, so no test depends on sleeping.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/NamedLock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kerna::platform {
namespace {

// A second process that takes the lock, reports through a pipe, and holds it until told to go
// (or until it is killed).
class LockHolder {
  public:
    // Returns after the child has reported, so Acquired() is settled by then and the lock, if
    // taken, is already held.
    explicit LockHolder(const std::string& name) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            NamedLock lock;
            const char status = lock.Acquire(name) ? 'y' : 'n';
            if (write(ready[1], &status, 1) != 1) _exit(2);
            char go;
            // No byte is ever sent: the read returns 0 once the parent closes its end, and the
            // loop repeats after an error such as an interrupting signal.
            while (read(release[0], &go, 1) < 0) {
            }
            // _exit runs no destructor for lock, so the end of the process itself has to free it.
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies without reporting
        // makes the read below return 0 instead of blocking, and acquired_ stays false.
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char status = 'n';
        acquired_ = read(ready[0], &status, 1) == 1 && status == 'y';
        close(ready[0]);
    }
    ~LockHolder() { Kill(); }

    bool Acquired() const { return acquired_; }
    void Exit() {
        // Must come before Reap: the child leaves its read when this end closes, and waitpid would
        // otherwise wait for it without end.
        if (releaseFd_ >= 0) close(releaseFd_);
        releaseFd_ = -1;
        Reap();
    }
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        Exit();
    }

  private:
    void Reap() {
        if (pid_ <= 0) return;
        waitpid(pid_, nullptr, 0);
        // Marks the child as collected, so the destructor after an explicit Exit or Kill neither
        // signals nor waits for that pid again.
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool acquired_ = false;
};

// The verdict of a fresh process on the lock: 'h' held elsewhere, 'a' acquired, 'f' neither.
char ChildVerdict(const std::string& name) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Probes before acquiring, since a name held elsewhere should give 'h' and not a failed
        // Acquire. The letters travel as exit codes; '?' means the child did not exit normally.
        if (NamedLock::IsHeldElsewhere(name)) _exit('h');
        NamedLock lock;
        _exit(lock.Acquire(name) ? 'a' : 'f');
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? static_cast<char>(WEXITSTATUS(status)) : '?';
}

class NamedLockTest : public ::testing::Test {
  protected:
    // A folder of its own keeps each test apart from locks of a running program.
    NamedLockTest() { env_.Set("KERNA_RUNTIME_DIR", dir_.Path()); }
    test::TempDir dir_;
    test::ScopedEnv env_;
};

TEST_F(NamedLockTest, HeldByAnotherProcessUntilItExits) {
    LockHolder holder("KERNA_RENDO");
    ASSERT_TRUE(holder.Acquired());
    EXPECT_TRUE(NamedLock::IsHeldElsewhere("KERNA_RENDO"));
    NamedLock mine;
    EXPECT_FALSE(mine.Acquire("KERNA_RENDO"));
    EXPECT_FALSE(mine.Held());
    // Probing must not take the lock away from its holder.
    EXPECT_TRUE(NamedLock::IsHeldElsewhere("KERNA_RENDO"));
    EXPECT_FALSE(NamedLock::IsHeldElsewhere("LAGUNA000"));

    holder.Exit();
    EXPECT_FALSE(NamedLock::IsHeldElsewhere("KERNA_RENDO"));
    // The same object that was refused above can try again; a failed Acquire does not spoil it.
    EXPECT_TRUE(mine.Acquire("KERNA_RENDO"));
    EXPECT_TRUE(mine.Held());
}

TEST_F(NamedLockTest, FreedWhenTheHolderIsKilled) {
    LockHolder holder("LAGUNA_TOOLS");
    ASSERT_TRUE(holder.Acquired());
    EXPECT_TRUE(NamedLock::IsHeldElsewhere("LAGUNA_TOOLS"));
    // SIGKILL gives the holder no chance to clean up.
    holder.Kill();
    EXPECT_FALSE(NamedLock::IsHeldElsewhere("LAGUNA_TOOLS"));
    NamedLock mine;
    EXPECT_TRUE(mine.Acquire("LAGUNA_TOOLS"));
}

TEST_F(NamedLockTest, OtherProcessesSeeOurLockUntilReleased) {
    NamedLock mine;
    ASSERT_TRUE(mine.Acquire("KERNA_RENDO"));
    EXPECT_EQ(ChildVerdict("KERNA_RENDO"), 'h');
    EXPECT_EQ(ChildVerdict("LAGUNA000"), 'a');
    mine.Release();
    EXPECT_FALSE(mine.Held());
    // This child takes the lock itself, yet its exit frees it again for the scoped lock below.
    EXPECT_EQ(ChildVerdict("KERNA_RENDO"), 'a');
    {
        NamedLock scoped;
        ASSERT_TRUE(scoped.Acquire("KERNA_RENDO"));
    }
    EXPECT_EQ(ChildVerdict("KERNA_RENDO"), 'a');
}

TEST_F(NamedLockTest, ProbingANameNobodyUsedCreatesNothing) {
    EXPECT_FALSE(NamedLock::IsHeldElsewhere("LAGUNA000"));
    // Probing must not leave a lock file behind; Acquire is what creates it.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("LAGUNA000.lock")));
    NamedLock mine;
    ASSERT_TRUE(mine.Acquire("LAGUNA000"));
    EXPECT_TRUE(std::filesystem::exists(dir_.File("LAGUNA000.lock")));
}

TEST_F(NamedLockTest, AcquireFailsWhenTheRuntimeFolderIsMissing) {
    // The folder is not created on demand: Acquire reports failure, and the probe answers that
    // nobody holds the lock.
    env_.Set("KERNA_RUNTIME_DIR", dir_.File("gone"));
    NamedLock mine;
    EXPECT_FALSE(mine.Acquire("KERNA_RENDO"));
    EXPECT_FALSE(NamedLock::IsHeldElsewhere("KERNA_RENDO"));
}

}  // namespace
}  // namespace kerna::platform
