// kerna-export and the statements checked against each other, and the manifest beside every
// written file, on a fresh demo installation: a data whose equity assignments leave a difference
// stops the run (exit 1, the differences listed, nothing written) unless the differences are
// accepted; the manifest's fields and hash; its verification after the file or the books
// changed; and a failed write that leaves no manifest.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>

#include "common/AppEnvironment.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoEquitySettings.h"
#include "tests/wizard/DemoExport.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnassigned = "※※　割り当てしない　※※";

class ExportChecksTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() { delete demo_; }
    void SetUp() override {
        ASSERT_TRUE(demo_->Ok());
        test::ResetTestEnvironment();  // the demo's database login, for the verification
    }

    test::ExportRun Export(int rec, const std::string& file, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--data", demo_->DataDir(rec), "--output", file,
                                         "--tax",  "exclusive"};
        args.insert(args.end(), more.begin(), more.end());
        return test::RunExport(*demo_, args);
    }

    static QJsonObject ManifestJson(const std::string& file) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(test::ReadFile(file))).object();
    }

    static test::DemoInstallation* demo_;
    test::TempDir out_;
};

test::DemoInstallation* ExportChecksTest::demo_ = nullptr;

// 別途積立金 (1,000,000 yen on REC 1's balance sheet) left out of the equity statement.
TEST_F(ExportChecksTest, ADifferenceStopsTheRunUnlessAccepted) {
    test::RunIsql(test::DemoEquitySettingsSql(kUnassigned), demo_->UserDb(1));
    const std::string file = out_.File("rec1.xml");
    const std::string difference =
        "「別途積立金」の期末残高: 貸借対照表 1,000,000円、株主資本等変動計算書（割り当てなし） "
        "0円（差額 1,000,000円）";

    const test::ExportRun stopped = Export(1, file);
    EXPECT_EQ(stopped.exitCode, 1) << stopped.err;
    EXPECT_NE(stopped.err.find("決算書の間に次の差異があります。"), std::string::npos)
        << stopped.err;
    EXPECT_NE(stopped.err.find(difference), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("中間ファイルは作成しませんでした。"), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(ManifestPath(file)));

    const test::ExportRun accepted = Export(1, file, {"--accept-differences"});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    EXPECT_NE(accepted.err.find(difference), std::string::npos) << accepted.err;
    ASSERT_TRUE(fs::exists(file));
    const QJsonObject checks = ManifestJson(ManifestPath(file))["checks"].toObject();
    EXPECT_FALSE(checks["allAgree"].toBool());
    EXPECT_TRUE(checks["differencesAccepted"].toBool());

    test::RunIsql(test::DemoEquitySettingsSql(test::kDemoGeneralReserveTarget), demo_->UserDb(1));
    const test::ExportRun agreeing = Export(1, file);
    EXPECT_EQ(agreeing.exitCode, 0) << agreeing.err;
    EXPECT_EQ(agreeing.err.find("差異"), std::string::npos) << agreeing.err;
    EXPECT_TRUE(ManifestJson(ManifestPath(file))["checks"].toObject()["allAgree"].toBool());
}

// Half a yen on a tax-free journal line of REC 1 moves two accounts by 0.5 yen; the balance
// sheet, written in whole yen, still balances, so the run writes the file. The first twelve
// lines cover cash, sales, expenses and accounts on both sides.
TEST_F(ExportChecksTest, HalfAYenOnAJournalLineIsNoDifference) {
    const std::string file = out_.File("half.xml");
    const auto shift = [&](int line, const char* sign) {
        test::RunIsql(
            "UPDATE SIWAKE SET KINGAKU = KINGAKU " + std::string(sign) +
                " 0.5 WHERE REC = (SELECT REC FROM SIWAKE WHERE ZEIKBN = 0 AND STATUS = 0 "
                "ORDER BY REC OFFSET " +
                std::to_string(line) + " ROWS FETCH NEXT 1 ROW ONLY);\nCOMMIT;\n",
            demo_->UserDb(1));
    };
    for (int line = 0; line < 12; ++line) {
        shift(line, "+");
        const test::ExportRun run = Export(1, file);
        shift(line, "-");
        EXPECT_EQ(run.exitCode, 0) << "tax-free line " << line << ": " << run.err;
        EXPECT_EQ(run.err.find("差異"), std::string::npos) << run.err;
    }
}

std::string Sha256Of(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// REC 2 株式会社ミドリ工房: fiscal year April to March whose books start in its fifth month
// (August, slot 5), to the year end; tax exclusive; two equity rows.
TEST_F(ExportChecksTest, TheManifestSaysWhereTheFileCameFrom) {
    const std::string file = out_.File("rec2.xml");
    const test::ExportRun run = Export(2, file);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject m = ManifestJson(ManifestPath(file));
    ASSERT_FALSE(m.isEmpty()) << "no manifest beside the file";

    EXPECT_EQ(m["file"]["sha256"].toString().toStdString(), Sha256Of(test::ReadFile(file)));
    EXPECT_EQ(m["file"]["name"].toString(), "rec2.xml");
    EXPECT_FALSE(m["program"]["version"].toString().isEmpty());
    EXPECT_EQ(m["data"]["folder"].toString().toStdString(), demo_->DataDir(2));
    EXPECT_EQ(m["data"]["catalogueRec"].toInt(), 2);
    EXPECT_EQ(m["data"]["company"].toString(), "株式会社ミドリ工房");
    EXPECT_EQ(m["fiscalYear"]["from"].toString(), "2025-04-01");
    EXPECT_EQ(m["fiscalYear"]["to"].toString(), "2026-03-31");
    EXPECT_EQ(m["period"]["startSlot"].toInt(), 5);
    EXPECT_EQ(m["period"]["endSlot"].toInt(), 15);
    EXPECT_EQ(m["period"]["firstMonth"].toString(), "2025-08");
    EXPECT_EQ(m["period"]["lastMonth"].toString(), "2026-03");
    EXPECT_EQ(m["taxMode"].toString(), "exclusive");
    EXPECT_EQ(m["equity"]["makeFlag"].toInt(), 1);
    bool capital = false;
    for (const QJsonValue& a : m["equity"]["accounts"].toArray()) {
        capital =
            capital || (a["source"].toString() == "資本金" && a["assigned"].toString() == "資本金");
    }
    EXPECT_TRUE(capital) << "資本金's assignment is not in the manifest";

    // Balance, net income and the two equity rows, hand-checked: 資本金 3,000,000 and
    // 繰越利益剰余金 7,200,000 + 2,679,000 = 9,879,000.
    const QJsonObject checks = m["checks"].toObject();
    EXPECT_TRUE(checks["allAgree"].toBool());
    ASSERT_EQ(checks["items"].toArray().size(), 4);
    EXPECT_EQ(checks["items"][1]["left"]["amount"].toString(), "2679000");
    EXPECT_EQ(checks["items"][3]["right"]["amount"].toString(), "9879000");

    const QJsonArray tables = m["source"]["tables"].toArray();
    ASSERT_FALSE(tables.isEmpty());
    EXPECT_EQ(tables[0]["table"].toString(), "SIWAKE");
    const std::string count = out_.File("count.txt");
    test::RunIsql("OUTPUT " + count +
                      "; SELECT 'N=' || COUNT(*) || ' K=' || MAX(REC) FROM SIWAKE; "
                      "OUTPUT;",
                  demo_->UserDb(2));
    const std::string counted = test::ReadFile(count);
    EXPECT_NE(counted.find("N=" + std::to_string(tables[0]["rows"].toInteger()) +
                           " K=" + std::to_string(tables[0]["highestKey"].toInteger())),
              std::string::npos)
        << counted;
}

TEST_F(ExportChecksTest, VerifySeesAChangedFileAndChangedBooks) {
    const std::string file = out_.File("rec3.xml");
    ASSERT_EQ(Export(3, file).exitCode, 0);
    EXPECT_EQ(VerifyWrittenFile(file).Outcome, VerifyOutcome::Matches)
        << VerifyWrittenFile(file).Reason;

    std::string bytes = test::ReadFile(file);
    const std::string original = bytes;
    bytes[bytes.size() / 2] ^= 0x01;
    test::WriteFile(file, bytes);
    EXPECT_EQ(VerifyWrittenFile(file).Outcome, VerifyOutcome::FileChanged);
    test::WriteFile(file, original);
    EXPECT_EQ(VerifyWrittenFile(file).Outcome, VerifyOutcome::Matches);

    // One journal line's amount changed in place: same row count, same highest key.
    test::RunIsql(
        "UPDATE SIWAKE SET KINGAKU = KINGAKU + 1 WHERE REC = (SELECT MIN(REC) FROM "
        "SIWAKE); COMMIT;",
        demo_->UserDb(3));
    const VerifyResult changed = VerifyWrittenFile(file);
    EXPECT_EQ(changed.Outcome, VerifyOutcome::SourceChanged);
    EXPECT_NE(changed.Reason.find("SIWAKE"), std::string::npos) << changed.Reason;

    fs::remove(ManifestPath(file));
    EXPECT_EQ(VerifyWrittenFile(file).Outcome, VerifyOutcome::CannotVerify);
}

// The old file and its manifest are there; the new write fails (the target has become a folder
// with something in it): no manifest is left that would claim a file.
TEST_F(ExportChecksTest, AFailedWriteLeavesNoManifest) {
    const std::string file = out_.File("failing.xml");
    ASSERT_EQ(Export(2, file).exitCode, 0);
    ASSERT_TRUE(fs::exists(ManifestPath(file)));
    fs::remove(file);
    fs::create_directories(file + "/inside");

    const test::ExportRun failed = Export(2, file);
    EXPECT_EQ(failed.exitCode, 2) << failed.err;
    EXPECT_FALSE(fs::exists(ManifestPath(file)));
    EXPECT_TRUE(fs::is_directory(file + "/inside"));
}

// A file of another owner that nobody may write, in a folder the user may write: the rename
// could replace it, but the run fails with a message and the old file stays as it was.
TEST_F(ExportChecksTest, AProtectedFileOfAnotherOwnerStays) {
    const std::string file = out_.File("protected.xml");
    test::WriteFile(file, "the accountant's own file");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (chown(file.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "chown needs root";

    const test::ExportRun run = Export(2, file);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadFile(file), "the accountant's own file");
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_FALSE(fs::exists(ManifestPath(file)));
}

// A file in the place of the settings folder: kerna-export ends with 2 and the reason.
TEST_F(ExportChecksTest, ASettingsFolderThatCannotBeMadeEndsTheRunWithItsReason) {
    const std::string iniDir = demo_->Path() + "/common/Belda/Zaimu/ini";
    ASSERT_TRUE(fs::is_directory(iniDir));
    fs::rename(iniDir, iniDir + ".kept");
    test::WriteFile(iniDir, "not a folder");
    const test::ExportRun run = Export(2, out_.File("noini.xml"));
    fs::remove(iniDir);
    fs::rename(iniDir + ".kept", iniDir);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("連動設定ファイルのフォルダ(" + iniDir + ")を作成できませんでした。"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(out_.File("noini.xml")));
}

}  // namespace
}  // namespace kerna
