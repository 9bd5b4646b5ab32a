// A server installation against the local test server with the file procedures' module
// (tests/support/fbserver.sh): the demo's system database and data 1 served from the server's
// data root. The state of a data comes from the catalogue's lock and from the server's list of
// attached databases, and the selection's folder check (which kerna-export runs) refuses a
// locked data but lets several operators share one.

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DescriptorFile.h"
#include "selection/FolderCheck.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// The data root fbserver.sh configures.
std::string DataRoot() {
    const char* root = std::getenv("KERNA_FB_DATAROOT");
    return root && *root ? root : "/tmp/kerna-fbdata";
}

// Hands a tree made here (by root) over to the server's user.
void ShareTree(const std::string& path) {
    passwd* user = getpwnam("firebird");
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(chown(path.c_str(), user->pw_uid, user->pw_gid), 0) << path;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
        ASSERT_EQ(chown(entry.path().c_str(), user->pw_uid, user->pw_gid), 0) << entry.path();
    }
}

class DataServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::FbServer("start", KERNA_BINARY_DIR);
        demo_ = new test::DemoInstallation;
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(demo_->Ok());
        std::string pattern = DataRoot() + "/test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ + "/SYS");
        fs::copy_file(demo_->SystemDb(), root_ + "/SYS/bdaccdef.fdb");
        fs::create_directories(DataDir());
        fs::copy_file(demo_->UserDb(1), DataDir() + "/bdacc.fdb");
        ShareTree(root_);

        AppEnvironment& env = test::ResetTestEnvironment();
        env.ConnectionMode = 1;
        env.ServerHost = "localhost";
        env.SystemDbDir = root_ + "/SYS";
        env.LogDir = log_.Path();
        env.OperatorKey = 100000010;
        env.OperatorName = "デモ担当者";
        env.JobLevel = 9;
        db::CreateDM();
        ASSERT_TRUE(db::DM().fnAccDefConnected());
        // The catalogue's area 1 is this copy.
        SetArea1("PASNAME", DataDir());
        // The demo's version names, as the descriptor beside the data was written with them.
        const ProductLocation product{"SOFTWARE\\Belda", "BeldaZaimu", ""};
        descriptor_ = std::make_unique<TDataInfomation>(product, demo_->Env().at("KERNA_REGISTRY"));
        descriptor_->Mode = 1;
    }
    void TearDown() override {
        db::DestroyDM();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string DataDir() const { return root_ + "/DATA/0001"; }
    std::string LogText() const { return test::ReadFile(log_.File("ErrFbAccess.log")); }

    // PASNAME (the folder) or DATALOCK (the lock holder) of the catalogue's area 1.
    static void SetArea1(const std::string& column, const std::string& dataDir, int lock = 0) {
        db::TDM& dm = db::DM();
        db::Transaction tr(dm.IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        db::Query q(dm.IBDatabaseDEF, tr,
                    "UPDATE DATALIST SET " + column + "=:VALUE WHERE GROUPID=10000 AND REC=1");
        if (column == "PASNAME") {
            q.SetString("VALUE", dataDir);
        } else {
            q.SetInteger("VALUE", lock);
        }
        q.ExecSQL();
        tr.Commit();
    }
    // Another client of the server working on the data.
    void ConnectOverServer(db::Database& other) const {
        other.SetDatabaseName("localhost:" + DataDir() + "/bdacc.fdb");
        other.AddParam(std::string("user_name=") + test::kDbUser);
        other.AddParam(std::string("password=") + test::kDbPassword);
        other.AddParam("lc_ctype=SJIS_0208");
        other.Connect();
    }

    static inline test::DemoInstallation* demo_ = nullptr;
    std::string root_;
    test::TempDir log_;
    test::ScriptedMessages messages_;
    std::unique_ptr<TDataInfomation> descriptor_;
};

TEST_F(DataServerTest, TheStateIsWhetherTheServerListsTheDataAsAttached) {
    TDataInfomationRec written;
    ReadDescriptorFile(DescriptorPath(demo_->DataDir(1)), written);
    TDataInfomationRec rec;
    ASSERT_TRUE(descriptor_->ReadIniFile("localhost", DataDir(), rec));
    EXPECT_EQ(rec.Status, 1) << LogText();
    EXPECT_EQ(rec.OpCode, 0);
    // The facts come from the user database, as make-demo wrote them beside the data.
    EXPECT_EQ(rec.Shougou, written.Shougou);
    EXPECT_EQ(rec.Code, written.Code);
    EXPECT_EQ(rec.Nendo, written.Nendo);
    EXPECT_EQ(rec.Kishu, written.Kishu);
    EXPECT_EQ(rec.VerText, written.VerText);
    EXPECT_FALSE(db::DM().IBDatabaseDAT.Connected());
    // Nothing is written beside the data in a server installation.
    EXPECT_FALSE(fs::exists(DescriptorPath(DataDir())));
    {
        db::Database other;
        ConnectOverServer(other);
        ASSERT_TRUE(descriptor_->ReadIniFile("localhost", DataDir(), rec));
        EXPECT_EQ(rec.Status, 2) << LogText();
        EXPECT_EQ(rec.Shougou, written.Shougou);
    }
    ASSERT_TRUE(descriptor_->ReadIniFile("localhost", DataDir(), rec));
    EXPECT_EQ(rec.Status, 1);
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;
}

// The folder check of the selection and of kerna-export.
TEST_F(DataServerTest, TheFolderCheckRefusesALockButSharesADataInUse) {
    {
        db::Database other;
        ConnectOverServer(other);
        const FolderCheck shared = CheckDataFolderVerifying(*descriptor_, DataDir(), 3);
        EXPECT_EQ(shared.Result, kFolderHasData) << LogText();
        EXPECT_EQ(shared.State, 2);
    }
    EXPECT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0].text;

    SetArea1("DATALOCK", {}, 11);
    const FolderCheck locked = CheckDataFolderVerifying(*descriptor_, DataDir(), 3);
    EXPECT_EQ(locked.Result, kFolderRefused);
    EXPECT_EQ(locked.State, 3);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    const std::string& box = messages_.Shown()[0].text;
    EXPECT_NE(box.find("山田　花子"), std::string::npos) << box;
    EXPECT_NE(box.find("このデータはデータロック中のため処理が行えません。"), std::string::npos)
        << box;

    // A folder the server does not hold is no data.
    const FolderCheck missing = CheckDataFolderVerifying(*descriptor_, root_ + "/DATA/0002", 3);
    EXPECT_EQ(missing.Result, kFolderRefused);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(messages_.Shown()[1].text, "このフォルダには財務データがありません。\r");
}

}  // namespace
}  // namespace kerna
