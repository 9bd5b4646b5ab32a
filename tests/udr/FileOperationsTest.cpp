// The rules of the server's file procedures on a real folder tree: what they do inside the data
// root, and that no path (a "..", another absolute path, a symbolic link out of the root or into
// nowhere) lets them read, write or delete anything outside it.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"
#include "udr/FileOperations.h"

namespace kerna::udr {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class FileOperationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(In("data/a.txt"), "abc");
        fs::create_directories(In("data/empty"));
        WriteFile(Out("secret.txt"), "secret");
        fs::create_directory_symlink(outside_.Path(), In("out"));
        fs::create_symlink(Out("secret.txt"), In("outfile"));
        fs::create_symlink(Out("new.txt"), In("dangling"));
        fs::create_directory_symlink(In("data"), In("inlink"));
    }

    std::string In(const std::string& name) const { return rootDir_.File(name); }
    std::string Out(const std::string& name) const { return outside_.File(name); }

    test::TempDir rootDir_;
    test::TempDir outside_;
    DataRoot root_{rootDir_.Path()};
};

struct Case {
    const char* mode;
    std::string path;
    bool expected;
};

TEST_F(FileOperationsTest, ExistenceChecksSeeOnlyInsideTheRoot) {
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

TEST_F(FileOperationsTest, CopiesWithinTheRootOnly) {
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

TEST_F(FileOperationsTest, DeletesFilesWithinTheRootOnly) {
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

TEST_F(FileOperationsTest, MakesAndRemovesFoldersWithinTheRootOnly) {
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

TEST_F(FileOperationsTest, CommandsOutsideTheirSetAreRefused) {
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

TEST_F(FileOperationsTest, ShortNameIsTheResolvedPathInsideTheRoot) {
    std::string canonicalData = fs::canonical(In("data")).string();
    EXPECT_EQ(ShortName(root_, In("inlink/a.txt")), canonicalData + "/a.txt");
    EXPECT_EQ(ShortName(root_, In("data//new.fdb")), canonicalData + "/new.fdb");
    EXPECT_EQ(ShortName(root_, In("out/secret.txt")), "");
    EXPECT_EQ(ShortName(root_, Out("secret.txt")), "");
    EXPECT_EQ(ShortName(root_, ""), "");
}

TEST(DataRootTest, SettingAndRoot) {
    test::TempDir dir;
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

    EXPECT_THROW(DataRoot("relative/folder"), std::runtime_error);
    EXPECT_THROW(DataRoot(dir.File("missing")), std::runtime_error);
    WriteFile(dir.File("file"), "x");
    EXPECT_THROW(DataRoot(dir.File("file")), std::runtime_error);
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
