// kerna-export over the demo's catalogue as a real process: the list of each operator (table and
// CSV), --all with one file per allowed data and a status line each, the files the same bytes as
// the single-data export, --resume skipping what is up to date and taking a data whose books
// changed, --verify, and a data in use skipped with its reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "common/Sjis.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"
#include "wizard/CatalogueList.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kOperator11 = {{"KERNA_OPERATOR", "11"},
                                                        {"KERNA_PASSWORD", "yamada"}};

// The data written on the demo by operator 10, by file name: corporations and the medical
// corporation of version 10, the merged data with its two members; not the individual (5, 121).
const std::map<std::string, std::string> kWritten = {
    {"1", "0001_00000001_12.xml"},      {"2", "0002_00000002_6.xml"},
    {"3", "0003_00000003_1.xml"},       {"4", "0004_00000004_8.xml"},
    {"6", "0006_00000006_6.xml"},       {"6-01", "0006-01_00000061_6.xml"},
    {"6-02", "0006-02_00000062_6.xml"},
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The first field of every line after the head.
std::set<std::string> ListedRecs(const std::string& text, char separator) {
    std::set<std::string> recs;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 1; i < lines.size(); ++i)
        recs.insert(lines[i].substr(0, lines[i].find(separator)));
    return recs;
}

// Status lines by REC ("7 ソラネット 破損データ: refused: …").
std::map<std::string, std::string> StatusByRec(const std::string& out) {
    std::map<std::string, std::string> status;
    for (const std::string& line : Lines(out)) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos || line.find(" data: ") != std::string::npos) continue;
        status[line.substr(0, line.find(' '))] = line.substr(colon + 2);
    }
    return status;
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class CatalogueRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() { delete demo_; }
    void SetUp() override { ASSERT_TRUE(demo_->Ok()); }

    test::ExportRun Run(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& overrides = {}) {
        return test::RunExport(*demo_, args, overrides);
    }

    static test::DemoInstallation* demo_;
    test::TempDir out_;
};

test::DemoInstallation* CatalogueRunTest::demo_ = nullptr;

TEST_F(CatalogueRunTest, ListsTheCatalogueEachOperatorMayOpen) {
    const std::set<std::string> all = {"1", "2", "3", "4", "6", "6-01", "6-02", "7", "8"};
    test::ExportRun run = Run({"--list", "--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out).front(), "REC,CODE,NAME,YEAR,PERIOD,KIND,VERSION,STATE");
    EXPECT_EQ(ListedRecs(run.out, ','), all);
    EXPECT_NE(run.out.find("\r\n4,00000004,あおば会 第8期,8,2025/04/01～2026/03/31,医療法人,10版,"
                           "使用可\r\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\r\n7,00000007,ソラネット 破損データ,1,"), std::string::npos);
    EXPECT_NE(run.out.find(",破損\r\n"), std::string::npos);
    EXPECT_NE(run.out.find(",共有未取得\r\n"), std::string::npos);

    // Operator 11 has no right on REC 3, nor on REC 7, a copy of its books; the right's refusal
    // is no message here.
    run = Run({"--list", "--format", "csv"}, kOperator11);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> forOperator11 = all;
    forOperator11.erase("3");
    forOperator11.erase("7");
    EXPECT_EQ(ListedRecs(run.out, ','), forOperator11);
    EXPECT_EQ(run.err.find("権限"), std::string::npos) << run.err;

    // The table: the same rows, every column starting at the same terminal column although the
    // names mix full-width and ASCII text.
    run = Run({"--list"}, kOperator11);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ListedRecs(run.out, ' '), forOperator11);
    const std::vector<std::string> lines = Lines(run.out);
    const std::regex gap(" {2,}");
    std::vector<size_t> starts;
    for (const std::string& line : lines) {
        std::vector<size_t> columns;
        for (std::sregex_iterator m(line.begin(), line.end(), gap), end; m != end; ++m) {
            const size_t next = static_cast<size_t>(m->position() + m->length());
            columns.push_back(DisplayWidth(std::string_view(line).substr(0, next)));
        }
        ASSERT_EQ(columns.size(), 7u) << line;
        if (starts.empty()) starts = columns;
        EXPECT_EQ(columns, starts) << line;
    }
}

TEST_F(CatalogueRunTest, AllWritesEachAllowedDataAndResumeTakesOnlyTheChangedOne) {
    const std::string dir = out_.File("all");
    test::ExportRun run = Run({"--all", "--output-dir", dir});
    EXPECT_EQ(run.exitCode, 1) << "two data refused\n" << run.out << run.err;
    std::map<std::string, std::string> status = StatusByRec(run.out);
    EXPECT_EQ(status.size(), 9u) << run.out;
    for (const auto& [rec, file] : kWritten) EXPECT_EQ(status[rec], "written " + file) << rec;
    EXPECT_EQ(status["7"], "refused: このデータは破損のため処理が行えません。");
    EXPECT_EQ(status["8"],
              "refused: このデータは共有サーバーに保管されています。 共有取得を実行して"
              "から選択して下さい。");
    EXPECT_EQ(Lines(run.out).back(),
              "9 data: 7 written, 0 up to date, 0 stopped, 2 refused, 0 failed");
    std::set<std::string> expected;
    for (const auto& [rec, file] : kWritten) {
        expected.insert(file);
        expected.insert(file + ".manifest.json");
    }
    EXPECT_EQ(FilesIn(dir), expected);

    // Each file is the single-data export of its data, byte for byte.
    const std::map<std::string, std::string> folders = {
        {"1", "0001"}, {"2", "0002"},       {"3", "0003"},      {"4", "0004"},
        {"6", "0006"}, {"6-01", "0006/01"}, {"6-02", "0006/02"}};
    for (const auto& [rec, folder] : folders) {
        const std::string single = out_.File("single.xml");
        const test::ExportRun one =
            Run({"--data", demo_->SystemDir() + "/" + folder, "--output", single});
        ASSERT_EQ(one.exitCode, 0) << rec << one.err;
        EXPECT_EQ(test::ReadFile(single), test::ReadFile(dir + "/" + kWritten.at(rec))) << rec;
    }

    // Nothing changed: everything is kept.
    const std::string rec2 = dir + "/" + kWritten.at("2");
    const std::string before = test::ReadFile(rec2);
    run = Run({"--all", "--output-dir", dir, "--resume"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    status = StatusByRec(run.out);
    for (const auto& [rec, file] : kWritten) {
        EXPECT_EQ(status[rec], "up to date, skipped " + file) << rec;
    }
    EXPECT_EQ(Lines(run.out).back(),
              "9 data: 0 written, 7 up to date, 0 stopped, 2 refused, 0 failed");

    // One journal entry of REC 2 changes: its file no longer matches, and only it is written.
    test::RunIsql(
        "UPDATE SIWAKE SET KINGAKU = KINGAKU + 1000 WHERE REC = (SELECT MIN(REC) FROM SIWAKE "
        "WHERE STATUS = 0 AND KIKAN BETWEEN 1 AND 15); COMMIT;",
        demo_->UserDb(2));
    run = Run({"--verify", rec2});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(rec2 + ": changed"), std::string::npos) << run.out;
    run = Run({"--all", "--output-dir", dir, "--resume"});
    status = StatusByRec(run.out);
    EXPECT_EQ(status["2"], "written " + kWritten.at("2")) << run.out;
    for (const auto& [rec, file] : kWritten) {
        if (rec != "2") {
            EXPECT_EQ(status[rec], "up to date, skipped " + file) << rec;
        }
    }
    EXPECT_NE(test::ReadFile(rec2), before) << "the changed amount is in the new file";
    run = Run({"--verify", rec2});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, rec2 + ": matches\n");
}

// A data another run holds is not waited for: it is refused with the state box's reason and the
// others are written.
TEST_F(CatalogueRunTest, AllSkipsADataInUse) {
    const std::string descriptor = demo_->DataDir(1) + "/bdacc.ini";
    const std::string free = test::ReadFile(descriptor);
    std::string inUse = free;
    const size_t at = inUse.find("\r\nSTATUS=1\r\n");
    ASSERT_NE(at, std::string::npos);
    inUse.replace(at, 12, "\r\nSTATUS=2\r\n");
    test::WriteFile(descriptor, inUse);
    const std::string dir = out_.File("busy");
    const test::ExportRun run = Run({"--all", "--output-dir", dir});
    test::WriteFile(descriptor, free);
    EXPECT_EQ(run.exitCode, 1);
    std::map<std::string, std::string> status = StatusByRec(run.out);
    EXPECT_EQ(status["1"].rfind("refused: 【データフォルダ】 ", 0), 0u) << status["1"];
    EXPECT_NE(status["1"].find("このデータは使用中のため処理が行えません。"), std::string::npos)
        << status["1"];
    EXPECT_EQ(status["2"], "written " + kWritten.at("2"));
    EXPECT_FALSE(fs::exists(dir + "/" + kWritten.at("1")));
    EXPECT_EQ(Lines(run.out).back(),
              "9 data: 6 written, 0 up to date, 0 stopped, 3 refused, 0 failed");
}

// A STATUS that does not read as a whole number beside another operator's name is no free data:
// the run refuses it with the state box and leaves the holder in the descriptor.
TEST_F(CatalogueRunTest, AnUnreadableStatusIsRefusedAndTheHolderKept) {
    const std::string descriptor = demo_->DataDir(1) + "/bdacc.ini";
    const std::string free = test::ReadFile(descriptor);
    const std::string file = out_.File("garbled.xml");
    for (const char* garbled : {"2x", "2.0", "99999999999"}) {
        std::string held = free;
        const size_t at = held.find("\r\nSTATUS=1\r\n");
        ASSERT_NE(at, std::string::npos);
        held.replace(at, 12,
                     std::string("\r\nSTATUS=") + garbled + "\r\nOPCODE=100000007\r\n" +
                         "OPERATOR=" + Utf8ToCp932("経理 花子") + "\r\n");
        test::WriteFile(descriptor, held);
        const test::ExportRun run =
            Run({"--data", demo_->DataDir(1), "--output", file, "--tax", "exclusive"});
        const std::string after = test::ReadFile(descriptor);
        test::WriteFile(descriptor, free);
        EXPECT_EQ(run.exitCode, 1) << garbled << ": " << run.err;
        EXPECT_NE(run.err.find("このデータは状態不明のため処理が行えません。"), std::string::npos)
            << garbled << ": " << run.err;
        EXPECT_EQ(after, held) << garbled;
        EXPECT_FALSE(fs::exists(file)) << garbled;
    }
}

}  // namespace
}  // namespace kerna
