// The rules of the server's file procedures on a real folder tree: what they do inside the data
// root, and that no path (a "..", another absolute path, a symbolic link out of the root or into
// nowhere) lets them read, write or delete anything outside it. Every case runs with the folders
// opened by openat2 and by the walk of one openat per folder that stands in for it on older
// kernels.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/udr/SwapRace.h"
#include "udr/FileOperations.h"

namespace kerna::udr {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class FileOperationsTest : public ::testing::TestWithParam<DataRoot::Walk> {
  protected:
    void SetUp() override {
        WriteFile(In("data/a.txt"), "abc");
        fs::create_directories(In("data/empty"));
        WriteFile(Out("secret.txt"), "secret");
        fs::create_directory_symlink(outside_.Path(), In("out"));
        fs::create_symlink(Out("secret.txt"), In("outfile"));
        // The target does not exist, so an operation that followed this link would create new.txt
        // outside the root. The tests look for that file afterwards.
        fs::create_symlink(Out("new.txt"), In("dangling"));
        // This link stays inside the root and must keep working: what counts is where a path
        // leads, not whether it contains a link.
        fs::create_directory_symlink(In("data"), In("inlink"));
    }

    std::string In(const std::string& name) const { return rootDir_.File(name); }
    std::string Out(const std::string& name) const { return outside_.File(name); }

    test::TempDir rootDir_;
    test::TempDir outside_;
    DataRoot root_{rootDir_.Path(), GetParam()};
};

struct Case {
    const char* mode;
    std::string path;
    bool expected;
};

TEST_P(FileOperationsTest, ExistenceChecksSeeOnlyInsideTheRoot) {
    const Case cases[] = {
        {"FEXIST", In("data/a.txt"), true},
        {"fexist", In("data/a.txt"), true},
        {"FEXIST", In("./data//a.txt"), true},
        {"FEXIST", In("inlink/a.txt"), true},
        {"FEXIST", In("data/none.txt"), false},
        {"FEXIST", In("data"), false},
        {"FEXIST", Out("secret.txt"), false},
        {"FEXIST", In("data/../data/a.txt"), false},
        {"FEXIST", In("data/../../") + fs::path(Out("secret.txt")).lexically_relative("/").string(),
         false},
        {"FEXIST", In("out/secret.txt"), false},
        {"FEXIST", In("outfile"), false},
        {"FEXIST", "data/a.txt", false},
        {"FEXIST", "", false},
        {"FEXIST", In("data/a.txt") + std::string(1, '\0') + "x", false},
        {"DEXIST", In("data"), false},
        {"FCOPY", In("data/a.txt"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileOperation(root_, c.mode, c.path, {}), c.expected) << c.mode << " " << c.path;
    }
    const Case folders[] = {
        {"DEXIST", In("data/empty"), true},  {"DEXIST", In("data/empty/"), true},
        {"DEXIST", rootDir_.Path(), true},   {"DEXIST", In("inlink"), true},
        {"DEXIST", In("out"), false},        {"DEXIST", outside_.Path(), false},
        {"DEXIST", In("data/a.txt"), false}, {"DEXIST", "/", false},
        {"FEXIST", In("data/empty"), false},
    };
    for (const Case& c : folders) {
        EXPECT_EQ(DirectoryTest(root_, c.mode, c.path), c.expected) << c.mode << " " << c.path;
    }
}

TEST_P(FileOperationsTest, CopiesWithinTheRootOnly) {
    EXPECT_TRUE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/b.txt")));
    EXPECT_EQ(ReadFile(In("data/b.txt")), "abc");
    WriteFile(In("data/a.txt"), "new");
    EXPECT_TRUE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/b.txt")));
    EXPECT_EQ(ReadFile(In("data/b.txt")), "new");

    // Out of the root, or onto what cannot take a file.
    EXPECT_FALSE(FileOperation(root_, "FCOPY", Out("secret.txt"), In("data/stolen.txt")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("outfile"), In("data/stolen.txt")));
    EXPECT_FALSE(fs::exists(In("data/stolen.txt")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("out/copied.txt")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("dangling")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("outfile")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/../x.txt")));
    EXPECT_FALSE(fs::exists(Out("copied.txt")));
    EXPECT_FALSE(fs::exists(Out("new.txt")));
    EXPECT_EQ(ReadFile(Out("secret.txt")), "secret");
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/empty")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/no/such/b.txt")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/a.txt")));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), ""));
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/none.txt"), In("data/c.txt")));
}

TEST_P(FileOperationsTest, DeletesFilesWithinTheRootOnly) {
    EXPECT_FALSE(FileOperation(root_, "FDEL", In("outfile"), {}));
    EXPECT_FALSE(FileOperation(root_, "FDEL", In("out/secret.txt"), {}));
    EXPECT_FALSE(FileOperation(root_, "FDEL", Out("secret.txt"), {}));
    EXPECT_EQ(ReadFile(Out("secret.txt")), "secret");
    EXPECT_FALSE(FileOperation(root_, "FDEL", In("data/empty"), {}));
    EXPECT_TRUE(fs::is_directory(In("data/empty")));
    EXPECT_FALSE(FileOperation(root_, "FDEL", In("data/none.txt"), {}));

    EXPECT_TRUE(FileOperation(root_, "FDEL", In("data/a.txt"), {}));
    EXPECT_FALSE(fs::exists(In("data/a.txt")));
}

TEST_P(FileOperationsTest, MakesAndRemovesFoldersWithinTheRootOnly) {
    EXPECT_TRUE(DirectoryTest(root_, "MKDIR", In("data/x/y")));
    EXPECT_TRUE(fs::is_directory(In("data/x/y")));
    EXPECT_TRUE(DirectoryTest(root_, "MkDir", In("data/x/y")));  // already there
    EXPECT_FALSE(DirectoryTest(root_, "MKDIR", In("data/a.txt/z")));
    EXPECT_FALSE(DirectoryTest(root_, "MKDIR", In("out/made")));
    EXPECT_FALSE(DirectoryTest(root_, "MKDIR", In("dangling/made")));
    EXPECT_FALSE(DirectoryTest(root_, "MKDIR", In("data/../made")));
    EXPECT_FALSE(fs::exists(Out("made")));
    EXPECT_FALSE(fs::exists(Out("new.txt")));

    EXPECT_FALSE(DirectoryTest(root_, "RMDIR", In("data/x")));  // not empty
    EXPECT_TRUE(DirectoryTest(root_, "RMDIR", In("data/x/y")));
    EXPECT_FALSE(fs::exists(In("data/x/y")));
    EXPECT_FALSE(DirectoryTest(root_, "RMDIR", In("data/x/y")));
    fs::create_directory(Out("emptied"));
    EXPECT_FALSE(DirectoryTest(root_, "RMDIR", In("out/emptied")));
    EXPECT_FALSE(DirectoryTest(root_, "RMDIR", Out("emptied")));
    EXPECT_TRUE(fs::is_directory(Out("emptied")));
    fs::remove_all(In("data"));
    fs::remove(In("inlink"));
    fs::remove(In("out"));
    fs::remove(In("outfile"));
    fs::remove(In("dangling"));
    EXPECT_FALSE(DirectoryTest(root_, "RMDIR", rootDir_.Path()));
    EXPECT_TRUE(fs::is_directory(rootDir_.Path()));
}

TEST_P(FileOperationsTest, CommandsOutsideTheirSetAreRefused) {
    for (const char* mode : {"", "FEXISTS", "DEL", "RMDIR", "DEXIST", "MKDIR"}) {
        EXPECT_FALSE(FileOperation(root_, mode, In("data/a.txt"), In("data/b.txt"))) << mode;
    }
    for (const char* mode : {"", "FEXIST", "FDEL", "FCOPY", "RD"}) {
        EXPECT_FALSE(DirectoryTest(root_, mode, In("data/empty"))) << mode;
    }
    EXPECT_TRUE(fs::exists(In("data/a.txt")));
    EXPECT_TRUE(fs::exists(In("data/empty")));
    EXPECT_FALSE(fs::exists(In("data/b.txt")));
}

TEST_P(FileOperationsTest, ShortNameIsTheResolvedPathInsideTheRoot) {
    std::string canonicalData = fs::canonical(In("data")).string();
    EXPECT_EQ(ShortName(root_, In("inlink/a.txt")), canonicalData + "/a.txt");
    EXPECT_EQ(ShortName(root_, In("data//new.fdb")), canonicalData + "/new.fdb");
    EXPECT_EQ(ShortName(root_, In("out/secret.txt")), "");
    EXPECT_EQ(ShortName(root_, Out("secret.txt")), "");
    EXPECT_EQ(ShortName(root_, ""), "");
}

// A link inside the root is read, and its text resolved again from the root by the same rules.
TEST_P(FileOperationsTest, LinksInsideTheRootAreFollowedByTheirText) {
    fs::create_directories(In("data/deep/er"));
    fs::create_symlink("../a.txt", In("data/deep/up"));
    fs::create_symlink("../../..", In("data/deep/above"));
    fs::create_symlink("../..", In("data/deep/root"));
    fs::create_symlink("loop2", In("loop1"));
    fs::create_symlink("loop1", In("loop2"));
    fs::create_symlink("data/a.txt", In("chain0"));
    for (int i = 1; i <= 40; ++i) {
        fs::create_symlink("chain" + std::to_string(i - 1), In("chain" + std::to_string(i)));
    }
    std::string canonicalRoot = fs::canonical(rootDir_.Path()).string();
    const std::pair<std::string, std::string> names[] = {
        {In("data/deep/up"), canonicalRoot + "/data/a.txt"},
        {In("data/deep/root/data"), canonicalRoot + "/data"},
        {In("inlink/deep/up"), canonicalRoot + "/data/a.txt"},
        {In("chain39"), canonicalRoot + "/data/a.txt"},  // 40 links
        {In("chain40"), ""},                             // 41
        {In("loop1"), ""},
        {In("loop1/x"), ""},
        {In("data/deep/above/x"), ""},
    };
    for (const auto& [path, expected] : names) {
        EXPECT_EQ(ShortName(root_, path), expected) << path;
    }
    EXPECT_TRUE(DirectoryTest(root_, "DEXIST", In("data/deep/root")));
    EXPECT_FALSE(DirectoryTest(root_, "RMDIR", In("data/deep/root")));
    EXPECT_TRUE(DirectoryTest(root_, "MKDIR", In("inlink/deep/er/made/again")));
    EXPECT_TRUE(fs::is_directory(In("data/deep/er/made/again")));

    // Through a link, the file it leads to is replaced; the link stays.
    WriteFile(In("data/new.txt"), "new");
    EXPECT_TRUE(FileOperation(root_, "FCOPY", In("data/new.txt"), In("data/deep/up")));
    EXPECT_EQ(ReadFile(In("data/a.txt")), "new");
    EXPECT_TRUE(fs::is_symlink(In("data/deep/up")));
    EXPECT_EQ(ReadFile(Out("secret.txt")), "secret");
}

// The root may be written in its configured form, through a link outside it.
TEST_P(FileOperationsTest, TheConfiguredFormOfTheRootServesToo) {
    fs::create_directory_symlink(rootDir_.Path(), Out("alias"));
    DataRoot aliased(Out("alias"), GetParam());
    EXPECT_TRUE(FileOperation(aliased, "FEXIST", Out("alias/data/a.txt"), {}));
    EXPECT_TRUE(FileOperation(aliased, "FEXIST", In("data/a.txt"), {}));
    EXPECT_EQ(ShortName(aliased, Out("alias/data/a.txt")),
              fs::canonical(In("data/a.txt")).string());
    EXPECT_FALSE(FileOperation(aliased, "FEXIST", Out("secret.txt"), {}));
}

// A database engine locks every database file it has open; such a file is neither replaced nor
// deleted, and the copy leaves no temporary file behind.
TEST_P(FileOperationsTest, AFileSomebodyHoldsLockedIsNeitherReplacedNorDeleted) {
    WriteFile(In("data/db.fdb"), "database pages");
    int held = open(In("data/db.fdb").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/db.fdb")));
    EXPECT_FALSE(FileOperation(root_, "FDEL", In("data/db.fdb"), {}));
    EXPECT_EQ(ReadFile(In("data/db.fdb")), "database pages");
    EXPECT_TRUE(FileOperation(root_, "FCOPY", In("data/db.fdb"), In("data/copy.fdb")))
        << "reading it is no harm";
    close(held);
    EXPECT_TRUE(FileOperation(root_, "FCOPY", In("data/a.txt"), In("data/db.fdb")));
    EXPECT_EQ(ReadFile(In("data/db.fdb")), "abc");
    EXPECT_TRUE(FileOperation(root_, "FDEL", In("data/db.fdb"), {}));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(In("data"))) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.txt", "copy.fdb", "empty"}));
}

INSTANTIATE_TEST_SUITE_P(Walks, FileOperationsTest,
                         ::testing::Values(DataRoot::Walk::Kernel, DataRoot::Walk::ByComponent),
                         [](const auto& info) {
                             return info.param == DataRoot::Walk::Kernel ? "Openat2"
                                                                         : "ComponentWalk";
                         });

// The walk that stands in for openat2 holds under the race of the server's tests too: the calls
// here run in this process, 5,000 of each (at most 30 s).
class ComponentWalkRaceTest : public ::testing::TestWithParam<test::RaceCase> {};

TEST_P(ComponentWalkRaceTest, NothingOutsideTheRootChangesWhileAFolderIsSwappedWithALinkOut) {
    const test::RaceCase& c = GetParam();
    test::TempDir rootDir, outside;
    test::MakeRaceLayout(rootDir.Path(), outside.Path());
    const auto outsideBefore = test::Snapshot(outside.Path());
    DataRoot root(rootDir.Path(), DataRoot::Walk::ByComponent);
    const std::string mode = c.mode;
    const std::string path1 = rootDir.File(c.path1);
    const std::string path2 = c.path2[0] ? rootDir.File(c.path2) : std::string();

    constexpr int kCalls = 5000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int calls = 0;
    int answered = 0;
    long swaps = 0;
    {
        test::Swapper swapper(rootDir.Path());
        for (; calls < kCalls && std::chrono::steady_clock::now() < deadline; ++calls) {
            bool done = mode == "MKDIR" || mode == "RMDIR"
                            ? DirectoryTest(root, mode, path1)
                            : FileOperation(root, mode, path1,
                                            c.numbered ? path2 + std::to_string(calls) : path2);
            answered += done ? 1 : 0;
        }
        swaps = swapper.Swaps();
    }
    test::UndoSwap(rootDir.Path());
    test::ExpectOutsideUnchanged(c, outsideBefore, outside.Path(), calls, answered, swaps);
    test::ExpectDoneInside(c, rootDir.Path(), answered);
}

INSTANTIATE_TEST_SUITE_P(Commands, ComponentWalkRaceTest, ::testing::ValuesIn(test::kRaceCases),
                         test::RaceCaseName);

TEST(DataRootTest, SettingAndRoot) {
    test::TempDir dir;
    // Spaces around the key and value and a trailing carriage return are dropped, and comment
    // lines are skipped. A key without a value counts as not set, so the caller gets nullopt and
    // not an empty path.
    const std::pair<std::string, std::optional<std::string>> files[] = {
        {"DataRoot = /srv/data\n", "/srv/data"},
        {"# comment\n\n  DataRoot=/srv/x  \r\n", "/srv/x"},
        {"#DataRoot = /srv/data\nOther = 1\n", std::nullopt},
        {"DataRoot =\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : files) {
        WriteFile(dir.File("kerna_fileops.conf"), text);
        EXPECT_EQ(ReadDataRootSetting(dir.File("kerna_fileops.conf")), expected) << text;
    }
    EXPECT_EQ(ReadDataRootSetting(dir.File("missing.conf")), std::nullopt);

    // The root must be an absolute path to an existing folder; a relative path, a missing one and
    // a plain file all throw in the constructor.
    EXPECT_THROW(DataRoot("relative/folder"), std::runtime_error);
    EXPECT_THROW(DataRoot(dir.File("missing")), std::runtime_error);
    WriteFile(dir.File("file"), "x");
    EXPECT_THROW(DataRoot(dir.File("file")), std::runtime_error);
    // The stored path is the canonical one, without the trailing slash.
    EXPECT_EQ(DataRoot(dir.Path() + "/").Path(), fs::canonical(dir.Path()));
}

// The server package's configuration names the data folder of the Debian Firebird server, so
// the installed module answers from the first call.
TEST(DataRootTest, PackagedConfigurationNamesTheServersDataFolder) {
    EXPECT_EQ(
        ReadDataRootSetting(std::string(KERNA_SOURCE_DIR) + "/packaging/debian/kerna_fileops.conf"),
        "/var/lib/firebird/3.0/data");
}

}  // namespace
}  // namespace kerna::udr
