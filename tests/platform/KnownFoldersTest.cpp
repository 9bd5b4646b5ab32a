#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/KnownFolders.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace kerna::platform {
namespace {

class KnownFoldersTest : public ::testing::Test {
  protected:
    KnownFoldersTest() {
        // Cleared so that settings of the machine running the tests cannot decide the result.
        for (const char* name :
             {"KERNA_COMMON_APPDATA", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "TEMP", "TMPDIR",
              "KERNA_RUNTIME_DIR", "XDG_RUNTIME_DIR", "KERNA_REGISTRY", "KERNA_APPINFO"}) {
            env_.Clear(name);
        }
        env_.Set("HOME", home_.Path());
    }
    test::TempDir home_;
    test::ScopedEnv env_;
};

TEST_F(KnownFoldersTest, CommonAppDataPrefersOurVariableThenXdgThenHome) {
    EXPECT_EQ(CommonAppDataDir(), home_.Path() + "/.local/share");
    // The trailing slash is given on purpose; the result comes back without it.
    env_.Set("XDG_DATA_HOME", "/xdg/data/");
    EXPECT_EQ(CommonAppDataDir(), "/xdg/data");
    env_.Set("KERNA_COMMON_APPDATA", "/srv/common");
    EXPECT_EQ(CommonAppDataDir(), "/srv/common");
    // An empty variable counts as not set.
    env_.Set("KERNA_COMMON_APPDATA", "");
    EXPECT_EQ(CommonAppDataDir(), "/xdg/data");
    // The registry file follows the common data folder until KERNA_REGISTRY replaces the whole
    // path, file name included.
    EXPECT_EQ(RegistryPath(), "/xdg/data/registry.ini");
    env_.Set("KERNA_REGISTRY", "/etc/kerna/reg.ini");
    EXPECT_EQ(RegistryPath(), "/etc/kerna/reg.ini");
}

TEST_F(KnownFoldersTest, DocumentsWhenGivenOrPresentElseTheHomeFolder) {
    EXPECT_EQ(UserDocumentsDir(), home_.Path());
    std::filesystem::create_directory(home_.File("Documents"));
    EXPECT_EQ(UserDocumentsDir(), home_.File("Documents"));
    env_.Set("XDG_DOCUMENTS_DIR", "/data/docs/");
    EXPECT_EQ(UserDocumentsDir(), "/data/docs");
}

TEST_F(KnownFoldersTest, TempAndRuntimeFallBackToTmp) {
    EXPECT_EQ(TempDirFromEnvironment(), "/tmp");
    EXPECT_EQ(RuntimeDir(), "/tmp");
    // Without TEMP, TMPDIR decides; once TEMP is set below, it takes precedence although TMPDIR
    // remains.
    env_.Set("TMPDIR", "/var/tmp/");
    env_.Set("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(TempDirFromEnvironment(), "/var/tmp");
    EXPECT_EQ(RuntimeDir(), "/run/user/1000");
    env_.Set("TEMP", "/scratch");
    env_.Set("KERNA_RUNTIME_DIR", "/run/kerna");
    EXPECT_EQ(TempDirFromEnvironment(), "/scratch");
    EXPECT_EQ(RuntimeDir(), "/run/kerna");
}

TEST_F(KnownFoldersTest, ExecutableAndAppInfoPaths) {
    const std::filesystem::path exe = ExecutablePath();
    // This is the name of the test binary, so renaming the build target breaks the check.
    EXPECT_EQ(exe.filename(), "known_folders_test");
    EXPECT_EQ(AppInfoPath(), (exe.parent_path() / "AppInfo.ini").string());
    env_.Set("KERNA_APPINFO", "/opt/suite/AppInfo.ini");
    EXPECT_EQ(AppInfoPath(), "/opt/suite/AppInfo.ini");
    EXPECT_FALSE(ComputerName().empty());
    EXPECT_FALSE(UserName().empty());
    EXPECT_EQ(SystemDir(), "/");
}

// An installed program (the build's install folders: /usr/bin, /etc) finds the file in the
// configuration folder, not among the system's programs; a build folder's or a copied
// program's stays beside it.
TEST(AppInfoPathFor, InstalledProgramsLookInTheConfigurationFolder) {
    const std::string bin = KERNA_INSTALL_BINDIR;
    const std::string installed =
        std::string(KERNA_INSTALL_SYSCONFDIR) + "/kerna-rendo/AppInfo.ini";
    const struct {
        std::string executable;
        std::string appInfo;
    } cases[] = {
        {bin + "/kerna-rendo", installed},
        {bin + "/kerna-export", installed},
        {"/work/build/apps/kerna-rendo", "/work/build/apps/AppInfo.ini"},
        {"/opt/suite/bin/kerna-rendo", "/opt/suite/bin/AppInfo.ini"},
        {bin + "/suite/kerna-rendo", bin + "/suite/AppInfo.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppInfoPathFor(c.executable), c.appInfo) << c.executable;
    }
}

TEST(PathHelpers, DrivesJoinsAndSeparators) {
    // A drive is "/", a letter with its colon, or server and share together. Bare means that
    // nothing follows it but a separator at most. The empty path counts as bare, while a relative
    // path has no drive and is not bare.
    const struct {
        const char* path;
        const char* drive;
        bool bare;
    } drives[] = {
        {"/home/user/data", "/", false},
        {"/", "/", true},
        {"", "", true},
        {"C:\\Belda\\data", "C:", false},
        {"C:", "C:", true},
        {"d:\\", "d:", true},
        {"\\\\srv\\share\\data", "\\\\srv\\share", false},
        {"relative/x", "", false},
    };
    for (const auto& d : drives) {
        EXPECT_EQ(DriveOf(d.path), d.drive) << d.path;
        EXPECT_EQ(IsBareDrive(d.path), d.bare) << d.path;
    }
    // Exactly one slash joins the parts, whichever side brings one; an empty left side adds none.
    EXPECT_EQ(JoinPath("/data/", "ini"), "/data/ini");
    EXPECT_EQ(JoinPath("/data", "/ini"), "/data/ini");
    EXPECT_EQ(JoinPath("/", "ini"), "/ini");
    EXPECT_EQ(JoinPath("", "ini"), "ini");
    EXPECT_EQ(JoinPath("/data", "Maker/Belda"), "/data/Maker/Belda");
    EXPECT_EQ(NativeSeparators("Maker\\Belda/data\\"), "Maker/Belda/data/");
}

TEST(PathElementsTest, SplitAtEitherSeparatorKeepingEmptyOnes) {
    using Elements = std::vector<std::string>;
    EXPECT_EQ(PathElements("d:\\kerna/DATA\\0017"), (Elements{"d:", "kerna", "DATA", "0017"}));
    // Four separators give five elements, the empty ones included, so an absolute path starts with
    // an empty element.
    EXPECT_EQ(PathElements("/data//x/"), (Elements{"", "data", "", "x", ""}));
    EXPECT_EQ(PathElements("name"), Elements{"name"});
    EXPECT_EQ(PathElements(""), Elements{""});
}

}  // namespace
}  // namespace kerna::platform
