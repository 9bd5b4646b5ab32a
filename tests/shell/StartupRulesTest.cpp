// The start-up rules that need no database: AppInfo.ini, the command line, the version check,
// the environment and the connection ini.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/IniFile.h"
#include "common/ProgramLog.h"
#include "common/Sjis.h"
#include "shell/AppInfo.h"
#include "shell/CommandLine.h"
#include "shell/ConnectionIni.h"
#include "shell/Environment.h"
#include "shell/Startup.h"
#include "shell/Version.h"
#include "taxdata/hj21.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestInstallation.h"
#include "wizard/CorporateExporter.h"

namespace kerna {
namespace {

using test::TestInstallation;

TEST(ReadAppInfo, ResultsForEachKindOfFile) {
    test::TempDir dir;
    TAppInfoRec rec;
    EXPECT_EQ(ReadAppInfo(dir.File("AppInfo.ini"), rec), kAppInfoMissing);

    // A folder under the file's name exists but cannot be read, so the result is an error and not
    // "missing".
    std::filesystem::create_directories(dir.File("folder.ini"));
    EXPECT_EQ(ReadAppInfo(dir.File("folder.ini"), rec), kAppInfoError);

    TestInstallation::WriteSjis(dir.File("nooem.ini"), "[Application]\r\nSince=2000\r\n");
    EXPECT_EQ(ReadAppInfo(dir.File("nooem.ini"), rec), kAppInfoNoOem);
    // A key with an empty value counts the same as no key at all.
    TestInstallation::WriteSjis(dir.File("empty.ini"), "[Application]\r\nOEM=\r\n");
    EXPECT_EQ(ReadAppInfo(dir.File("empty.ini"), rec), kAppInfoNoOem);

    // The length is passed because the literal contains a NUL byte, at which the string would
    // otherwise end. Unparsable content is not an error of its own: it just holds no OEM.
    test::WriteFile(dir.File("junk.ini"), std::string("\x81\x00\xff\xfe[[[=\x82", 9));
    EXPECT_EQ(ReadAppInfo(dir.File("junk.ini"), rec), kAppInfoNoOem);

    TestInstallation::WriteSjis(dir.File("ok.ini"), TestInstallation::DefaultAppInfo());
    // Fatal on failure, because the fields below mean nothing unless the file was read.
    ASSERT_EQ(ReadAppInfo(dir.File("ok.ini"), rec), kAppInfoRead);
    EXPECT_EQ(rec.OEM, "Standard");
    EXPECT_EQ(rec.AppTitle, "Belda財務");
    EXPECT_EQ(rec.HomeDir, "Belda\\Zaimu");
    EXPECT_EQ(rec.DataListCnt, 120);
    EXPECT_EQ(rec.DefaultDbUser, "BELDA");
}

TEST(ReadAppInfo, FailureMessagesNameTheirCause) {
    EXPECT_NE(AppInfoFailureMessage(kAppInfoMissing).find("見つかりませんでした"),
              std::string::npos);
    EXPECT_NE(AppInfoFailureMessage(kAppInfoNoOem).find("の値を参照できませんでした"),
              std::string::npos);
    // The leading bracket matters: the message for a missing OEM also ends in "を参照できませんでした", but
    // has "の値" between the bracket and those words.
    EXPECT_NE(AppInfoFailureMessage(kAppInfoError).find(")を参照できませんでした"),
              std::string::npos);
}

TEST(ApplyAppInfo, PartnerEditionOnlyOnExactKeyword) {
    AppEnvironment env;
    TAppInfoRec rec;
    rec.OEM = "PartnerData";
    ApplyAppInfo(rec, env);
    EXPECT_EQ(env.OemKind, 1);
    // The same env is used again, so this also shows that the kind is set back from 1 to 0 and not
    // merely left alone.
    rec.OEM = "partnerdata";
    ApplyAppInfo(rec, env);
    EXPECT_EQ(env.OemKind, 0);
}

TEST(IsVersionAtLeast, ComparesThreePartVersions) {
    struct Case {
        const char* installed;
        const char* required;
        bool expected;
    };
    // Missing parts count as zero, so "10" satisfies 10.0.0. The first differing part decides:
    // 9.99.99 fails on 9 against 10. A fourth part refuses the version even when it would be
    // higher, as does an empty text or a first part that is no number, which fails even against
    // 0.0.0. A bad middle part does not refuse: "10.a.5" still meets 10.0.5.
    const Case cases[] = {
        {"9.9.9", "10.0.0", false},   {"10.0.0", "10.0.0", true}, {"10.0", "10.0.0", true},
        {"10", "10.0.0", true},       {"10.2.1", "10.0.0", true}, {"10.0.0.1", "10.0.0", false},
        {"", "10.0.0", false},        {"x.y.z", "0.0.0", false},  {"10.a.5", "10.0.5", true},
        {"9.99.99", "10.0.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsVersionAtLeast(c.installed, c.required), c.expected)
            << c.installed << " vs " << c.required;
    }
}

TEST(ParseCommandLine, HandOffFields) {
    CommandLineResult none = ParseCommandLine({});
    ASSERT_TRUE(none.Ok);
    EXPECT_FALSE(none.HandOff.HasParameter);

    // One argument carries all fields, separated by commas: window, message, parameter and output
    // file.
    CommandLineResult four = ParseCommandLine({"4711,1025,5,/tmp/出力.xml"});
    ASSERT_TRUE(four.Ok);
    EXPECT_TRUE(four.HandOff.HasParameter);
    EXPECT_EQ(four.HandOff.CallerWindow, 4711);
    EXPECT_EQ(four.HandOff.CallerMessage, 1025);
    EXPECT_EQ(four.HandOff.CallerParam, 5);
    EXPECT_EQ(four.HandOff.OutputFileName, "/tmp/出力.xml");

    // The file name may be left out, and a window of 0 is accepted; it still counts as a hand-off.
    CommandLineResult three = ParseCommandLine({"0,1025,5"});
    ASSERT_TRUE(three.Ok);
    EXPECT_TRUE(three.HandOff.HasParameter);
    EXPECT_EQ(three.HandOff.OutputFileName, "");
}

TEST(ParseCommandLine, RefusesBadInput) {
    // The first argument would be valid alone; the second one is what gets the command line
    // refused.
    CommandLineResult two = ParseCommandLine({"1,2,3,a", "b"});
    EXPECT_FALSE(two.Ok);
    EXPECT_EQ(two.Message, "不正な引数が渡されました。\r\rアプリケーションを強制終了します。");
    // Each entry spoils one numeric field: letters, hexadecimal notation, a decimal fraction, and
    // a blank before the digits.
    for (const char* bad : {"abc,1,2,f", "1,0x10,2,f", "1,2,3.5,f", "1, 2,3,f"}) {
        CommandLineResult r = ParseCommandLine({bad});
        EXPECT_FALSE(r.Ok) << bad;
        EXPECT_NE(r.Message.find("整数ではありません"), std::string::npos) << bad;
    }
}

// Holds a fresh installation with its AppInfo.ini already read. SetupEnvironment is left to the
// tests, so that they can put a connection ini in place before it runs.
class EnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(ReadAppInfo(install.AppInfoPath(), info), kAppInfoRead); }
    TestInstallation install;
    TAppInfoRec info;
    AppEnvironment env;
};

TEST_F(EnvironmentTest, MissingConnectionIniIsCreatedWithDefaults) {
    // No connection ini exists yet, so this call has to create the file as well as the folders
    // checked below.
    SetupEnvironment(info, env);
    EXPECT_EQ(env.DataRoot, install.DataRoot());
    EXPECT_EQ(env.SystemDbDir, install.DataRoot() + "/data");
    EXPECT_EQ(env.ConnectionIniPath, install.DataRoot() + "/BeldaZaimu.ini");
    for (const std::string& folder : {env.IniDir, env.LogDir, env.TempDir, env.DocumentsDir}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
    // Read back from disk, so these checks cover what was written and not just what env holds.
    IniFile ini(env.ConnectionIniPath);
    EXPECT_EQ(ini.ReadString("LOCAL", "SYSDIR"), install.DataRoot() + "/data");
    EXPECT_EQ(ini.ReadString("LOCAL", "USER"), "BELDA");
    EXPECT_EQ(ini.ReadString("LOCAL", "PASSWORD"), "vorlin");
    EXPECT_EQ(ini.ReadString("SERVER", "SYSDIR"), "");
    EXPECT_EQ(ini.ReadString("APPLICATION", "WIDTH"), "1024");
    EXPECT_EQ(env.ServerHost, "");
    EXPECT_EQ(env.GroupId, 10000);
    EXPECT_EQ(env.DbUser, "BELDA");
}

// AppInfo.ini as the accounting application installs it names no login: the new connection
// ini gets the built-in one in both sections, never an empty login.
TEST_F(EnvironmentTest, WithoutADatabaseSectionTheBuiltInLoginIsWritten) {
    std::string appInfo = TestInstallation::DefaultAppInfo();
    appInfo.erase(appInfo.find("[Database]"));
    TestInstallation::WriteSjis(install.AppInfoPath(), appInfo);
    ASSERT_EQ(ReadAppInfo(install.AppInfoPath(), info), kAppInfoRead);
    SetupEnvironment(info, env);
    IniFile ini(env.ConnectionIniPath);
    for (const char* section : {"LOCAL", "SERVER"}) {
        EXPECT_EQ(ini.ReadString(section, "USER"), "BELDA") << section;
        EXPECT_EQ(ini.ReadString(section, "PASSWORD"), "vorlin") << section;
    }
    EXPECT_EQ(env.DbUser, "BELDA");
    EXPECT_EQ(env.DbPassword, "vorlin");
}

TEST_F(EnvironmentTest, ExistingConnectionIniIsReadAndKept) {
    // Spelled out by hand because env.ConnectionIniPath is not set until SetupEnvironment has run.
    const std::string path = install.DataRoot() + "/BeldaZaimu.ini";
    // Written in Shift-JIS, while the folder name is expected back in the source's own encoding,
    // so the reader must convert it.
    TestInstallation::WriteSjis(path,
                                "[APPLICATION]\r\nCONNECT=1\r\n[LOCAL]\r\nHOSTNAME=pc01\r\n"
                                "GOGLOBAL=yes\r\nGROUP=No\r\nSYSDIR=/srv/会計/data\r\n"
                                "USER=belda\r\nPASSWORD=VORLIN\r\n[MAINFORM]\r\nX=1\r\n");
    SetupEnvironment(info, env);
    EXPECT_EQ(env.SystemDbDir, "/srv/会計/data");
    // The case in the file does not matter: the user name comes back in upper case and the
    // password in lower case.
    EXPECT_EQ(env.DbUser, "BELDA");
    EXPECT_EQ(env.DbPassword, "vorlin");
    EXPECT_FALSE(env.GroupMode);
    EXPECT_FALSE(env.GoGlobal) << "stand-alone until the logon chooses a mode";
    EXPECT_EQ(env.ServerHost, "");
    // Section 0 is [LOCAL]. Only this explicit read takes over its host name and GOGLOBAL;
    // SetupEnvironment left both unset above.
    ASSERT_TRUE(ReadConnectionSection(env, 0));
    EXPECT_TRUE(env.GoGlobal);
    EXPECT_EQ(env.ServerHost, "pc01");
    // The stored mode is independent of the section just read: CONNECT=1 stands although section 0
    // was loaded.
    EXPECT_EQ(ReadConnectMode(env), 1);
    // A section that the connection code has no use for must survive the start-up.
    EXPECT_EQ(IniFile(path).ReadString("MAINFORM", "X"), "1");
}

// A folder on this computer takes our separator; the server's folder is its own string.
TEST_F(EnvironmentTest, ServerFolderOfTheConnectionIniPassesUnchanged) {
    const std::string path = install.DataRoot() + "/BeldaZaimu.ini";
    TestInstallation::WriteSjis(
        path,
        "[APPLICATION]\r\nCONNECT=1\r\n[LOCAL]\r\nSYSDIR=\\srv\\Kaikei\\data\r\n"
        "[SERVER]\r\nHOSTNAME=datasrv\r\nSYSDIR=d:\\BeldaData\\zaimu\\data\r\n");
    SetupEnvironment(info, env);
    ASSERT_TRUE(ReadConnectionSection(env, 0));
    EXPECT_EQ(env.SystemDbDir, "/srv/Kaikei/data");
    ASSERT_TRUE(ReadConnectionSection(env, 1));
    EXPECT_EQ(env.SystemDbDir, "d:\\BeldaData\\zaimu\\data");
    EXPECT_EQ(env.ServerHost, "datasrv");
}

TEST_F(EnvironmentTest, ConnectionIniWithoutLocalSectionIsRewritten) {
    const std::string path = install.DataRoot() + "/BeldaZaimu.ini";
    // Again with an explicit length because of the NUL byte. Without a [LOCAL] section the file is
    // treated like a missing one and gets the defaults.
    test::WriteFile(path, std::string("\xff\xfe\x00garbage\x81", 11));
    SetupEnvironment(info, env);
    EXPECT_EQ(env.SystemDbDir, install.DataRoot() + "/data");
    EXPECT_EQ(IniFile(path).ReadString("LOCAL", "USER"), "BELDA");
}

// Every value of [LOCAL] holds a byte that is no Shift_JIS text: the section is reported and the
// file, with its valid [SERVER], stays as it was (it was re-created with [SERVER] emptied).
TEST_F(EnvironmentTest, AnUnreadableLocalSectionIsReportedAndNothingChanged) {
    const std::string path = install.DataRoot() + "/BeldaZaimu.ini";
    std::filesystem::create_directories(install.DataRoot());
    const std::string bytes =
        "[APPLICATION]\r\nCONNECT=1\r\n[LOCAL]\r\nHOSTNAME=\x81\x20\r\nSYSDIR=d:\\\x85\x40\r\n"
        "USER=\xfc\xfc\r\n[SERVER]\r\nHOSTNAME=fileserver\r\nSYSDIR=D:\\BELDA\\DATA\r\n";
    test::WriteFile(path, bytes);
    try {
        SetupEnvironment(info, env);
        ADD_FAILURE() << "no report";
    } catch (const StartupError& e) {
        EXPECT_NE(std::string(e.what()).find("接続設定ファイル(" + path +
                                             ")の[LOCAL]に読み取れない文字があります。"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(test::ReadFile(path), bytes);
}

TEST_F(EnvironmentTest, ConnectModeAndPartialWrite) {
    SetupEnvironment(info, env);
    SaveConnectMode(env, 1);
    EXPECT_EQ(ReadConnectMode(env), 1);
    // The mode selects the section that is written: 1 goes to [SERVER], so the changed user
    // appears there while [LOCAL] keeps its own.
    env.ConnectionMode = 1;
    env.DbUser = "OTHER";
    ASSERT_TRUE(WriteConnectionIni(env, false));
    IniFile ini(env.ConnectionIniPath);
    EXPECT_EQ(ini.ReadString("SERVER", "USER"), "OTHER");
    EXPECT_EQ(ini.ReadString("LOCAL", "USER"), "BELDA");
}

// Closing writes "Kerna.ini" back as a step of its own: written when it can be, and reported
// (logged, and the text returned for the caller to show) when it cannot.
TEST(FreeExporter, WritesKernaIniBackOrReportsWhyNot) {
    for (const bool writable : {true, false}) {
        TestInstallation install;
        test::ScriptedMessages messages;
        StartupState state;
        ASSERT_TRUE(PrepareStartup({}, state, MakeCorporateExporter));
        Env().LogDir = install.Root() + "/log";
        const std::string ini = state.Exporter->LinkageIniPath();
        std::filesystem::remove(ini);
        // A folder in the file's place: not even root can replace it with a file.
        if (!writable) std::filesystem::create_directories(ini);

        const std::string failure = FreeExporter(state);
        EXPECT_EQ(state.Exporter, nullptr);
        if (writable) {
            EXPECT_EQ(failure, "");
            EXPECT_TRUE(std::filesystem::is_regular_file(ini));
            EXPECT_FALSE(std::filesystem::exists(ProgramLogPath()));
        } else {
            EXPECT_NE(failure.find("連動設定ファイル(" + ini + ")を保存できませんでした。"),
                      std::string::npos)
                << failure;
            EXPECT_NE(test::ReadFile(ProgramLogPath()).find("Error=TComDataExport.WriteLinkageIni"),
                      std::string::npos);
        }
        EXPECT_TRUE(messages.Shown().empty());
    }
}

}  // namespace
}  // namespace kerna
