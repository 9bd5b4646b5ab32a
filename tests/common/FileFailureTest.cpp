// Write failures told in Japanese: real writes of the atomic file primitive that fail for each
// reason the user may meet (a missing folder, a folder in the file's place, a file in a
// folder's place, no permission, a full disk, a read-only file system), turned into the text the
// user reads; the system's English text stays out of it but for reasons without a sentence.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/FileFailure.h"
#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

// The text the user reads for a write of bytes to path; empty when the write succeeded.
std::string FailureOfWrite(const std::string& path, const std::string& bytes = "<R/>") {
    try {
        platform::WriteFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    return {};
}

bool HasLatin(const std::string& text) {
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

TEST(FileFailure, EachFolderProblemIsToldWithThePathAndTheReason) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("out"));
    test::WriteFile(dir.File("plain"), "a file");
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("nodir/rec1.xml"), "ファイル(" + dir.File("nodir/rec1.xml") +
                                         ")を保存できませんでした。\r理由: 保存先のフォルダ(" +
                                         dir.File("nodir") + ")がありません。"},
        {dir.File("out"), "ファイル(" + dir.File("out") +
                              ")を保存できませんでした。\r理由: 同じ名前のフォルダがあります。"},
        {dir.File("plain/rec1.xml"),
         "ファイル(" + dir.File("plain/rec1.xml") +
             ")を保存できませんでした。\r理由: "
             "保存先のパスの途中に、フォルダではなくファイルがあります。"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FailureOfWrite(path), expected) << path;
    }
}

// Run in a child that has given up root, which writes anywhere.
TEST(FileFailure, NoPermissionIsTold) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("closed"));
    std::filesystem::permissions(dir.File("closed"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    const std::string path = dir.File("closed/rec1.xml");
    const std::string expected =
        "ファイル(" + path + ")を保存できませんでした。\r理由: 書き込む権限がありません。";
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        _exit(FailureOfWrite(path) == expected ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not told as: " << expected;
}

// A small file system of its own (root may mount one; elsewhere the case is skipped).
class SmallFileSystem : public ::testing::Test {
  protected:
    bool Mount(unsigned long flags) {
        return mount("tmpfs", dir_.Path().c_str(), "tmpfs", flags, "size=64k") == 0;
    }
    void TearDown() override { umount(dir_.Path().c_str()); }
    test::TempDir dir_;
};

TEST_F(SmallFileSystem, AFullDiskIsTold) {
    if (!Mount(0)) GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    const std::string path = dir_.File("rec1.xml");
    EXPECT_EQ(
        FailureOfWrite(path, std::string(256 * 1024, 'x')),
        "ファイル(" + path + ")を保存できませんでした。\r理由: ディスクの空き容量が足りません。");
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path())) << "a temporary file was left";
}

TEST_F(SmallFileSystem, AReadOnlyFileSystemIsTold) {
    if (!Mount(MS_RDONLY))
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    const std::string path = dir_.File("rec1.xml");
    EXPECT_EQ(FailureOfWrite(path),
              "ファイル(" + path +
                  ")を保存できませんでした。\r理由: 読み取り専用のファイルシステムです。");
}

TEST(FileFailure, OnlyAReasonWithoutSentenceShowsTheSystemText) {
    const std::string told = FileFailureText(FileAction::Write, "/x/a.xml",
                                             std::make_error_code(std::errc::no_lock_available));
    EXPECT_EQ(told, "ファイル(/x/a.xml)を保存できませんでした。\r詳細: " +
                        std::make_error_code(std::errc::no_lock_available).message());
    for (int error : {ENOENT, EISDIR, ENOTDIR, EACCES, EPERM, ENOSPC, EDQUOT, EROFS, EFBIG, EIO}) {
        const std::string text = FileFailureText(FileAction::Write, "/0/1.xml",
                                                 std::error_code(error, std::generic_category()));
        EXPECT_FALSE(HasLatin(text.substr(text.find('\r')))) << text;
    }
}

TEST(FileFailure, AStepOnTheSameFileNamesItOnceAndOtherErrorsKeepTheirText) {
    test::TempDir dir;
    const std::string path = dir.File("nodir/rec1.xml");
    try {
        platform::WriteFileAtomically(path, "<R/>");
        FAIL() << "written";
    } catch (const std::exception& e) {
        EXPECT_EQ(FailureText("中間ファイル(" + path + ")を作成できませんでした。", path, e),
                  "中間ファイル(" + path + ")を作成できませんでした。\r理由: 保存先のフォルダ(" +
                      dir.File("nodir") + ")がありません。");
        EXPECT_EQ(
            FailureText("記録(" + dir.File("m") + ")を作成できませんでした。", dir.File("m"), e),
            "記録(" + dir.File("m") + ")を作成できませんでした。\r" + ErrorText(e));
    }
    EXPECT_EQ(
        FailureText("処理できませんでした。", path, std::runtime_error("集計の途中で止まりました")),
        "処理できませんでした。\r集計の途中で止まりました");
}

}  // namespace
}  // namespace kerna
