// The intermediate file that kerna-export writes for every demo data, read back as the tax
// application reads it: the head, the arithmetic that ties the statements together, a company
// name full of XML specials, and a run killed half way that must not harm the previous file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <thread>

#include "common/Sjis.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/wizard/DemoExport.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// Compared with the raw bytes before the first CR LF. A file without a CR LF is compared whole and
// fails, so the line end after the declaration is checked too.
constexpr const char* kDeclaration = R"(<?xml version="1.0" encoding="Shift_JIS"?>)";

// One row of expectations. rec picks the data directory, from and to are compared as text, and
// kind selects the checks: a Corporation gets the whole income chain, a Medical entity must have
// no gross profit, and for Other the three main statements must be empty.
struct DemoData {
    int rec;
    const char* company;
    const char* from;
    const char* to;
    enum Kind { Corporation, Medical, Other } kind;
};

const DemoData kDemoData[] = {
    {1, "株式会社ベルダ商事", "20250401", "20260331", DemoData::Corporation},
    {2, "株式会社ミドリ工房", "20250401", "20260331", DemoData::Corporation},
    {3, "合同会社ソラネット", "20251001", "20260331", DemoData::Corporation},
    {4, "医療法人社団あおば会", "20250401", "20260331", DemoData::Medical},
    {5, "こむぎ屋ベーカリー", "20250101", "20251231", DemoData::Other},
};

// Reads an amount from either form in the file: an Item carries it as its text, a group in its
// Amount attribute. A group without the attribute counts as 0, and so does a null node. An Item
// with no number in it makes stoll throw, which gtest reports as a failure.
long long AmountOf(const pugi::xml_node& node) {
    if (std::string(node.name()) == "Item") return std::stoll(node.child_value());
    const pugi::xml_attribute amount = node.attribute("Amount");
    return amount ? std::stoll(amount.value()) : 0;
}

// A missing child is a null node in pugixml and gives 0, so a statement that leaves out, say,
// ExtraordinaryIncome still goes through the sums.
long long ChildAmount(const pugi::xml_node& parent, const char* name) {
    return AmountOf(parent.child(name));
}

// Adds direct children only. A nested group enters with its own Amount and its contents are not
// looked at, so nothing is counted twice.
long long SumOfChildren(const pugi::xml_node& group) {
    long long sum = 0;
    for (const pugi::xml_node& child : group.children()) sum += AmountOf(child);
    return sum;
}

// Closing inventories are written as positive amounts that their group takes off.
const std::set<std::string> kDeductedItems = {"期末商品棚卸高", "期末材料棚卸高"};

// Like SumOfChildren, but takes closing inventories off: 1,500,000 opening + 22,200,000 purchases
// - 1,800,000 closing gives 21,900,000, the amount CostOfSales must carry. A child without a Label
// is added.
long long SignedSumOfItems(const pugi::xml_node& group) {
    long long sum = 0;
    for (const pugi::xml_node& child : group.children()) {
        const bool deducted = kDeductedItems.count(child.attribute("Label").value()) > 0;
        sum += deducted ? -AmountOf(child) : AmountOf(child);
    }
    return sum;
}

// The top-level net-asset lines; the lines inside them (利益剰余金 and the like) would count
// the same money twice.
long long NetAssetsTotal(const pugi::xml_node& netAssets) {
    // A label missing from the file adds nothing. With 株主資本 16,637,000 and 利益剰余金 5,637,000 both
    // written, the first alone is taken; a label added here that another one includes would break
    // the balance check.
    static const std::set<std::string> totals = {"株主資本", "評価・換算差額等", "新株予約権",
                                                 "基金",     "出資金",           "利益剰余金合計"};
    long long sum = 0;
    for (const pugi::xml_node& item : netAssets.children("Item")) {
        if (totals.count(item.attribute("Label").value())) sum += AmountOf(item);
    }
    return sum;
}

// Group elements whose amount is the total of the accounts and groups written inside them.
const std::set<std::string> kSummingGroups = {"CurrentAssets",
                                              "NoncurrentAssets",
                                              "PropertyPlantAndEquipment",
                                              "IntangibleAssets",
                                              "InvestmentsAndOtherAssets",
                                              "DeferredAssets",
                                              "CurrentLiabilities",
                                              "NoncurrentLiabilities",
                                              "ReservesUnderTheSpecialLaws2",
                                              "NetSales",
                                              "CostOfSales",
                                              "SellingGeneralAndAdministrativeExpenses",
                                              "NonOperatingIncome",
                                              "NonOperatingExpenses",
                                              "ExtraordinaryIncome",
                                              "ExtraordinaryLoss",
                                              "MaterialCost",
                                              "LaborCost",
                                              "SubcontractCost",
                                              "OverheadExpenses",
                                              "IncomeTaxes"};

// Walks the tree depth first and adds to out without clearing it. The walk goes on below a group
// that fails, so a wrong inner group is named as well as the outer one. A group that is not in the
// file is not missed, and an empty one without Amount passes as 0 = 0.
void CollectGroupsNotAddingUp(const pugi::xml_node& node, std::set<std::string>& out) {
    for (const pugi::xml_node& child : node.children()) {
        if (kSummingGroups.count(child.name()) && AmountOf(child) != SignedSumOfItems(child)) {
            out.insert(child.name());
        }
        CollectGroupsNotAddingUp(child, out);
    }
}

// The tests of this suite share one demo installation, so what one test changes in its database is
// seen by those that run after it. gtest makes a new fixture object per test, so out is a new
// directory each time.
class ExportStatementsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_ = new test::DemoInstallation; }
    static void TearDownTestSuite() { delete demo_; }
    void SetUp() override { ASSERT_TRUE(demo_->Ok()); }

    static std::string DataDir(int rec) { return demo_->DataDir(rec); }

    // Starts the program without a terminal; its errors go to the file "stderr" in out.
    pid_t Start(const std::vector<std::string>& args) {
        // Returns while the program is still running; the caller has to collect the pid with
        // waitpid.
        return test::StartExport(*demo_, args, "/dev/null", out.File("stderr"));
    }

    // Runs the program to its end. Death by a signal gives 128, so a crash cannot pass for the 0
    // that callers expect.
    int Export(const std::vector<std::string>& args) {
        int status = 0;
        waitpid(Start(args), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    std::string LastErrors() { return test::ReadFile(out.File("stderr")); }

    static bool Load(const std::string& bytes, pugi::xml_document& doc) {
        return test::LoadIntermediateFile(bytes, doc);
    }

    static test::DemoInstallation* demo_;
    test::TempDir out;
};

test::DemoInstallation* ExportStatementsTest::demo_ = nullptr;

// Missing elements come back from pugixml as empty strings, so they fail the comparison instead of
// crashing the test. The name lists are compared in order and in full: an extra, missing or moved
// element fails too.
void CheckHead(const pugi::xml_node& report, const DemoData& data) {
    const pugi::xml_node system = report.child("SYSTEM");
    EXPECT_STREQ(system.child_value("GYOUMUPREFIX"), "HJ21");
    EXPECT_STREQ(system.child_value("VERSION"), "1");
    EXPECT_STREQ(system.child_value("FUNCTIONID"), "3");
    EXPECT_STREQ(system.child_value("CONNECTEDPROGRAMVER"), "10.0.0");
    EXPECT_STREQ(system.child_value("PROGRAMNAME"), "Belda財務10");
    EXPECT_STREQ(system.child_value("PROGRAMVER"), "10.2.0");
    std::vector<std::string> order;
    for (const pugi::xml_node& n : system.children()) order.push_back(n.name());
    EXPECT_EQ(order,
              (std::vector<std::string>{"GYOUMUPREFIX", "VERSION", "FUNCTIONID",
                                        "CONNECTEDPROGRAMVER", "PROGRAMNAME", "PROGRAMVER"}));

    const pugi::xml_node basic = report.child("BASIC");
    EXPECT_STREQ(basic.child_value("KOMONSAKINAME"), data.company);
    EXPECT_STREQ(basic.child_value("JIGYOUNENDOFROM"), data.from);
    EXPECT_STREQ(basic.child_value("JIGYOUNENDOTO"), data.to);
    const pugi::xml_node bs = basic.child("PATTERN").child("BS");
    EXPECT_STREQ(bs.child("CA").child_value("Doubtful"), "A2");
    EXPECT_STREQ(bs.child("PPE").child_value("DepImp"), "B6");
    EXPECT_STREQ(bs.child("IOA").child_value("Doubtful"), "C2");
    EXPECT_STREQ(bs.child("IOA").child_value("DepImp"), "D6");
    const pugi::xml_node pl = basic.child("PATTERN").child("PL");
    EXPECT_STREQ(pl.child_value("Sales"), "E3");
    EXPECT_STREQ(pl.child_value("Cos"), "F1");
    EXPECT_STREQ(pl.child_value("Sga"), "G1");
    // Still holds the SYSTEM names from above.
    order.clear();
    for (const pugi::xml_node& n : report.children()) order.push_back(n.name());
    EXPECT_EQ(order, (std::vector<std::string>{"SYSTEM", "BASIC", "DATA"}));
}

// Follows the results from top to bottom. For REC 1, tax-exclusive: 37,000,000 - 21,900,000 =
// 15,100,000 gross; - 12,970,000 = 2,130,000 operating; + 2,000 - 100,000 = 2,032,000 ordinary; -
// 50,000 = 1,982,000 before taxes; - 595,000 = 1,387,000 net.
void CheckIncomeStatement(const pugi::xml_node& pl, const DemoData& data) {
    const auto a = [&](const char* name) { return ChildAmount(pl, name); };
    if (data.kind == DemoData::Corporation) {
        EXPECT_EQ(a("GrossProfit"), a("NetSales") - a("CostOfSales"));
        EXPECT_EQ(a("OperatingIncome"),
                  a("GrossProfit") - a("SellingGeneralAndAdministrativeExpenses"));
    }
    EXPECT_EQ(a("OrdinaryIncome"),
              a("OperatingIncome") + a("NonOperatingIncome") - a("NonOperatingExpenses"));
    EXPECT_EQ(a("IncomeBeforeIncomeTaxes"),
              a("OrdinaryIncome") + a("ExtraordinaryIncome") - a("ExtraordinaryLoss"));
    // Without the element the net income is not checked here; the calling test therefore requires
    // IncomeTaxes of the corporations.
    if (pl.child("IncomeTaxes")) {
        EXPECT_EQ(a("NetIncome"), a("IncomeBeforeIncomeTaxes") - a("IncomeTaxes"));
    }
}

void CheckBalanceSheet(const pugi::xml_node& bs) {
    const long long assets = SumOfChildren(bs.child("Assets"));
    const long long liabilities = SumOfChildren(bs.child("Liabilities"));
    // An empty sheet would give 0 on both sides and balance, so zero is ruled out first.
    EXPECT_NE(assets, 0);
    EXPECT_EQ(assets, liabilities + NetAssetsTotal(bs.child("NetAssets")));
    EXPECT_EQ(ChildAmount(bs.child("Assets"), "NoncurrentAssets"),
              SumOfChildren(bs.child("Assets").child("NoncurrentAssets")));
}

// Ten exports, five demo data in two tax modes, to the same path. The arithmetic checks compare
// amounts within one file, so they need no expected amounts for each mode.
TEST_F(ExportStatementsTest, StatementsHoldTogetherForEveryDataAndTaxMode) {
    for (const DemoData& data : kDemoData) {
        for (const char* tax : {"inclusive", "exclusive"}) {
            SCOPED_TRACE("REC " + std::to_string(data.rec) + " " + tax);
            const std::string file = out.File("rec.xml");
            // An ASSERT, since after a failed run the file at this path could still be the one of
            // the round before.
            ASSERT_EQ(Export({"--data", DataDir(data.rec), "--output", file, "--tax", tax}), 0)
                << LastErrors();
            const std::string bytes = test::ReadFile(file);
            EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), kDeclaration);
            pugi::xml_document doc;
            ASSERT_TRUE(Load(bytes, doc));
            const pugi::xml_node report = doc.child("REPORT");
            CheckHead(report, data);

            const pugi::xml_node dataNode = report.child("DATA");
            std::vector<std::string> statements;
            for (const pugi::xml_node& n : dataNode.children()) statements.push_back(n.name());
            // Guards the begin() + 3 below, which would run past the end of a shorter list.
            // Further statements may follow these three.
            ASSERT_GE(statements.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(statements.begin(), statements.begin() + 3),
                      (std::vector<std::string>{"BalanceSheet", "IncomeStatement",
                                                "ScheduleCostGoodsManufactured"}));
            if (data.kind == DemoData::Other) {
                // The elements are in the file but have no content. The arithmetic is skipped for
                // them, because CheckBalanceSheet demands assets other than 0.
                EXPECT_FALSE(dataNode.child("BalanceSheet").first_child());
                EXPECT_FALSE(dataNode.child("IncomeStatement").first_child());
                EXPECT_FALSE(dataNode.child("ScheduleCostGoodsManufactured").first_child());
                continue;
            }
            CheckIncomeStatement(dataNode.child("IncomeStatement"), data);
            CheckBalanceSheet(dataNode.child("BalanceSheet"));
            if (data.kind == DemoData::Corporation) {
                EXPECT_TRUE(dataNode.child("IncomeStatement").child("IncomeTaxes"))
                    << "every demo corporation books income taxes";
            }
            if (data.kind == DemoData::Medical) {
                EXPECT_FALSE(dataNode.child("ScheduleCostGoodsManufactured").first_child());
                EXPECT_FALSE(dataNode.child("IncomeStatement").child("GrossProfit"));
            }
            std::set<std::string> notAddingUp;
            CollectGroupsNotAddingUp(dataNode, notAddingUp);
            EXPECT_EQ(notAddingUp, std::set<std::string>{});
        }
    }
}

TEST_F(ExportStatementsTest, CompanyNameWithXmlSpecialsIsEscapedOnce) {
    const std::string db = DataDir(3) + "/bdacc.fdb";
    const std::string name = "ソラ&<>\"'ネット";
    // In SQL the doubled '' stands for one apostrophe, so the stored text equals name.
    test::RunIsql("UPDATE ACCDEF1 SET SHOUGOU = 'ソラ&<>\"''ネット'; COMMIT;", db);
    const std::string file = out.File("name.xml");
    const int code = Export({"--data", DataDir(3), "--output", file});
    // Put back before the assertions: a failing one leaves the test, and the changed name would
    // then reach the test that compares it in CheckHead.
    test::RunIsql("UPDATE ACCDEF1 SET SHOUGOU = '合同会社ソラネット'; COMMIT;", db);
    ASSERT_EQ(code, 0) << LastErrors();

    const std::string bytes = test::ReadFile(file);
    // Searched in the raw Shift_JIS bytes, because parsing undoes the escapes. An & escaped twice
    // would stand there as &amp;amp; and not be found.
    EXPECT_NE(bytes.find(Utf8ToCp932(
                  "<KOMONSAKINAME>ソラ&amp;&lt;&gt;&quot;&apos;ネット</KOMONSAKINAME>")),
              std::string::npos)
        << Cp932ToUtf8(bytes);
    pugi::xml_document doc;
    ASSERT_TRUE(Load(bytes, doc));
    EXPECT_EQ(std::string(doc.child("REPORT").child("BASIC").child_value("KOMONSAKINAME")), name);
}

// A run killed at any moment leaves either the old file or the complete new one under the
// name, and nothing else there but its own temporary files.
TEST_F(ExportStatementsTest, AKilledRunLeavesThePreviousFileAlone) {
    // A finished run with the same data and options gives the bytes that a complete file must
    // have, so the test relies on repeated runs writing identical files.
    const std::string reference = out.File("reference.xml");
    ASSERT_EQ(Export({"--data", DataDir(1), "--output", reference}), 0) << LastErrors();
    const std::string complete = test::ReadFile(reference);
    const std::string target = out.File("target.xml");
    const std::string old = "old intermediate file\r\n";
    // A killed run leaves the data marked in use, and a later run refuses it until the user
    // frees it again; each run here starts on the free data.
    const std::string descriptor = DataDir(1) + "/bdacc.ini";
    // Read after the reference run has ended, so it holds the free state.
    const std::string freeDescriptor = test::ReadFile(descriptor);
    int keptOld = 0;
    for (int delayMs : {0, 20, 60, 100, 150, 200, 240, 280, 320}) {
        SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
        test::WriteFile(target, old);
        test::WriteFile(descriptor, freeDescriptor);
        const pid_t pid = Start({"--data", DataDir(1), "--output", target});
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // SIGKILL cannot be caught, so no cleanup code of the program runs. If the program has
        // already ended, its pid stays reserved until waitpid, and the call hits no other process.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string now = test::ReadFile(target);
        // A kill can also come after the new file has its name but before the exit, so the
        // complete file is accepted too; a half-written one fails.
        if (WIFSIGNALED(status)) {
            EXPECT_TRUE(now == old || now == complete) << now.size() << " bytes";
            keptOld += now == old;
        } else {
            EXPECT_EQ(now, complete) << "finished before the kill";
        }
        // A manifest is written after its file: where there is one, the file is the new one.
        if (fs::exists(ManifestPath(target))) {
            EXPECT_EQ(now, complete) << "manifest of a new file";
        }
        for (const auto& entry : fs::directory_iterator(out.Path())) {
            const std::string path = entry.path().string();
            if (path == target || path == reference || path == ManifestPath(reference) ||
                entry.path().filename() == "stderr")
                continue;
            // What a killed run may leave: the temporary files of the two writes, the manifest.
            const bool ours = path.rfind(target + ".tmp-", 0) == 0 ||
                              path.rfind(ManifestPath(target) + ".tmp-", 0) == 0 ||
                              path == ManifestPath(target);
            // rfind at position 0 tests for a prefix, so whatever follows ".tmp-" is accepted.
            EXPECT_TRUE(ours) << "stray file " << path;
            // Clears the manifest too. Left behind, it would stand beside the old file of the next
            // round and fail the manifest check there.
            fs::remove(path);
        }
    }
    // Without this the test could pass on finished runs alone and show nothing about the old file.
    EXPECT_GT(keptOld, 0) << "no kill came before the save";
}

}  // namespace
}  // namespace kerna
