// The catalogue controller on a system database made from the project's schema: the list in
// every sort kind with the free areas last, members under their parents, lookups by folder in
// any separator and case, the working folder of shared rows, the writes and the renumbering.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/OperatorSettings.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "selection/DataKensaku.h"
#include "selection/DataSentakuListCtl.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using db::DM;

// One catalogue row as the tests write it.
struct Row {
    // Only the number, name and folder are required. A row with an empty name stands for a free
    // area, so short initialisers such as {2, "", "/d/data/0002"} are enough for those.
    int rec;
    std::string ent;
    std::string pas;
    int nendo = 0;
    std::string kishu = {}, kimatu = {};  // "yyyy-mm-dd" or empty
    int major = 0, minor1 = 0, minor2 = 0;
    std::string code = {};
    int netDrive = 0;
    // 10000 is the group whose rows the controller lists under the operator set in SetUp. Rows
    // given 20000 are there to prove that another group's data stays out.
    int group = 10000;
    int gassan = 0;
    int kyoyuLock = 0;
};

// Each end of the period is converted by its own era: 2019/04/01 still falls in 平成 31, while
// 2020/03/31 is already 令和 02, so one text can carry two era names. Zero dates leave just the
// separator.
TEST(MakeKikanTextTest, CalendarOrEraDaysByTheOperatorsSetting) {
    struct Case {
        bool era;
        std::string first, last, text;
    } cases[] = {
        {false, "2025/04/01", "2026/03/31", "2025/04/01 ～ 2026/03/31"},
        {true, "2025/04/01", "2026/03/31", "令和 07/04/01 ～ 令和 08/03/31"},
        {true, "2019/04/01", "2020/03/31", "平成 31/04/01 ～ 令和 02/03/31"},
        {true, "", "", " ～ "},
    };
    for (const Case& c : cases) {
        // The display setting lives outside the test. The checks are EXPECT, which lets the loop
        // run on after a mismatch, so the reset below is still reached and later period texts come
        // out in calendar form.
        db::OpeInfo().EraDisplay = c.era;
        EXPECT_EQ(MakeKikanText(ParseDate(c.first), ParseDate(c.last)), c.text) << c.first;
    }
    db::OpeInfo().EraDisplay = false;
}

// Gives every test its own system database. The schema is built once for the suite and the
// resulting file is copied for each test, so the rows one test writes cannot reach the next. The
// helpers write and read through separate, committed transactions, independent of the controller
// under test.
class DataSentakuListCtlTest : public ::testing::Test {
  protected:
    // The order matters: the folder setting and the copied database file must be in place before
    // CreateDM, because the connection is checked straight after it. A failed ASSERT here makes
    // GoogleTest skip the test body.
    void SetUp() override {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.OperatorKey = 100000010;
        env.SystemDbDir = dir_.File("sys");
        // Areas 1 to 120 are the standard ones and numbers from 121 up are added areas. The
        // renumbering, deletion and new number tests all rest on this boundary.
        env.DataListCnt = 120;
        std::filesystem::create_directories(env.SystemDbDir);
        std::filesystem::copy_file(templates_->File("bdaccdef.fdb"),
                                   env.SystemDbDir + "/bdaccdef.fdb");
        db::CreateDM();
        ASSERT_TRUE(DM().fnAccDefConnected());
    }
    // GoogleTest runs this before the fixture's members are destroyed, so the data module is gone
    // before dir_, which holds its database file.
    void TearDown() override { db::DestroyDM(); }

    // Runs once before the first test of the suite. It is static, with no fixture object yet,
    // which is why the template folder hangs on a static pointer rather than being a member like
    // dir_.
    static void SetUpTestSuite() {
        templates_ = new test::TempDir;
        test::CreateSchemaDatabase("system", templates_->File("bdaccdef.fdb"));
    }
    static void TearDownTestSuite() {
        delete templates_;
        templates_ = nullptr;
    }

    // Runs one statement in a transaction of its own and commits it before returning, so the rows
    // are visible to whatever transaction the controller opens next. The callback sets the
    // parameters by name after the query is built.
    static void Exec(const std::string& sql, const std::function<void(db::Query&)>& bind) {
        db::Transaction tr(DM().IBDatabaseDEF, db::kSnapshot);
        tr.StartTransaction();
        db::Query query(DM().IBDatabaseDEF, tr, sql);
        bind(query);
        query.ExecSQL();
        tr.Commit();
    }
    // Fills the parameters of the INSERT in Add. The names must match those in that statement.
    static void Bind(db::Query& q, const Row& r) {
        q.SetInteger("REC", r.rec);
        q.SetInteger("GROUPID", r.group);
        q.SetString("PASNAME", r.pas);
        q.SetString("ENTTEXT", r.ent);
        // The company name is derived from the row name, so "B社" is stored with "株式会社B社", which
        // the company filter test looks for. Free areas get an empty one.
        q.SetString("SHOUGOU", r.ent.empty() ? "" : "株式会社" + r.ent);
        q.SetInteger("NENDO", r.nendo);
        // The start date decides for both: without it the two dates are stored as NULL, whatever
        // kimatu holds.
        if (r.kishu.empty()) {
            q.SetNull("KISHU");
            q.SetNull("KIMATU");
        } else {
            q.SetDate("KISHU", ParseDate(r.kishu));
            q.SetDate("KIMATU", ParseDate(r.kimatu));
        }
        q.SetInteger("VER_MAJOR", r.major);
        q.SetInteger("VER_MINOR1", r.minor1);
        q.SetInteger("VER_MINOR2", r.minor2);
        q.SetString("DATACODE", r.code);
        q.SetInteger("NETDRIVE", r.netDrive);
        q.SetInteger("GASSAN", r.gassan);
        q.SetInteger("KYOYULOCK", r.kyoyuLock);
    }
    static void Add(const Row& r, const std::string& table = "DATALIST") {
        Exec("INSERT INTO " + table +
                 " (REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,NENDO,KISHU,KIMATU,VER_MAJOR,VER_MINOR1,"
                 "VER_MINOR2,DATACODE,NETDRIVE,GASSAN,KYOYULOCK) VALUES (:REC,:GROUPID,:PASNAME,"
                 ":ENTTEXT,:SHOUGOU,:NENDO,:KISHU,:KIMATU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,"
                 ":DATACODE,:NETDRIVE,:GASSAN,:KYOYULOCK)",
             [&](db::Query& q) { Bind(q, r); });
    }
    // ROWNO tells apart the members of one parent REC. The parent need not exist, which one test
    // uses to add a member without one. GASSAN is left out of the statement.
    static void AddMember(int rec, int rowNo, const std::string& ent, const std::string& pas,
                          int netDrive = 0) {
        Exec(
            "INSERT INTO CHILD_DATALIST (REC,ROWNO,GROUPID,PASNAME,ENTTEXT,NETDRIVE) "
            "VALUES (:REC,:ROWNO,10000,:PASNAME,:ENTTEXT,:NETDRIVE)",
            [&](db::Query& q) {
                q.SetInteger("REC", rec);
                q.SetInteger("ROWNO", rowNo);
                q.SetString("PASNAME", pas);
                q.SetString("ENTTEXT", ent);
                q.SetInteger("NETDRIVE", netDrive);
            });
    }
    // Reads the first column of a query as integers, in row order. It opens a fresh snapshot, so
    // it sees what has been committed and checks the table itself rather than the controller's
    // list.
    static std::vector<int> Column(const std::string& sql) {
        db::Transaction tr(DM().IBDatabaseDEF, db::kSnapshot);
        tr.StartTransaction();
        db::Query query(DM().IBDatabaseDEF, tr, sql);
        query.Open();
        std::vector<int> values;
        while (query.Next()) values.push_back(query.AsInteger(0));
        tr.Commit();
        return values;
    }
    static std::vector<int> Recs(const TDataSentakuRecArray& list) {
        std::vector<int> recs;
        for (const TDataSentakuRec& row : list) recs.push_back(row.REC);
        return recs;
    }

    // Named rows with ties in every sort key, free areas between them and one of another group.
    static void AddSortRows() {
        // Rows 1 and 4 share name and code, as do 3 and 121, and rows 1 and 6 share version
        // 10.2.0. These pairs show how each sort kind settles a tie.
        Add({1, "B社", "/d/data/0001", 5, "2024-04-01", "2025-03-31", 10, 2, 0, "0003"});
        Add({2, "", "/d/data/0002"});
        Add({3, "A社", "/d/data/0003", 7, "2025-01-01", "2025-12-31", 9, 1, 0, "0001"});
        // The upper case folder would sort ahead of all the lower case ones in a plain byte
        // comparison, so it exposes a folder sort that minds case.
        Add({4, "B社", "/D/DATA/0004", 6, "2025-04-01", "2026-03-31", 10, 1, 5, "0003"});
        Add({5, "", "/d/a/0005"});
        Add({6, "C社", "/d/data/0006", 1, "2023-10-01", "2024-09-30", 10, 2, 0, "0002"});
        Add({121, "A社", "/d/extra/a", 2, "2021-04-01", "2022-03-31", 8, 0, 0, "0001"});
        Add({122, "", "/d/extra/b"});
        // Belongs to group 20000, so it must not appear in any list. It is why the table holds
        // nine rows while the controller counts eight.
        Add({7, "Z社", "/d/other/0007", 1, "2020-01-01", "2020-12-31", 1, 0, 0, "9999", 0, 20000});
    }

    test::TempDir dir_;
    // Records the messages raised during a test, so a test can demand that none appeared or look
    // at the text of the last one.
    test::ScriptedMessages messages_;
    static test::TempDir* templates_;
};

test::TempDir* DataSentakuListCtlTest::templates_ = nullptr;

// Versions compare as numbers, part by part: 8.0.0, 9.1.0, 10.1.5, 10.2.0, where a text comparison
// would put 10 before 8. Equal codes keep the newest year first in both directions: 0003 gives 4
// (year 6) before 1 (year 5), ascending or descending.
TEST_F(DataSentakuListCtlTest, EverySortKindPutsTheFreeAreasAfterTheNamedRows) {
    AddSortRows();
    struct Case {
        int kind;
        bool descending;
        std::vector<int> recs;
    } cases[] = {
        // By number the free areas stand among the named rows.
        {kSortRec, false, {1, 2, 3, 4, 5, 6, 121, 122}},
        {kSortRec, true, {122, 121, 6, 5, 4, 3, 2, 1}},
        // Name: the newest year first within a name, in both directions.
        {kSortName, false, {3, 121, 4, 1, 6, 2, 5, 122}},
        {kSortName, true, {6, 4, 1, 3, 121, 122, 5, 2}},
        {kSortNendo, false, {6, 121, 1, 4, 3, 2, 5, 122}},
        {kSortNendo, true, {3, 4, 1, 121, 6, 122, 5, 2}},
        {kSortKikan, false, {121, 6, 1, 3, 4, 2, 5, 122}},
        {kSortKikan, true, {4, 3, 1, 6, 121, 122, 5, 2}},
        // Folder: named rows ignoring case (/D/DATA/0004 among /d/data/...), free ones by folder.
        {kSortFolder, false, {1, 3, 4, 6, 121, 5, 2, 122}},
        {kSortFolder, true, {121, 6, 4, 3, 1, 122, 2, 5}},
        {kSortVersion, false, {121, 3, 4, 1, 6, 2, 5, 122}},
        {kSortVersion, true, {6, 1, 4, 3, 121, 122, 5, 2}},
        {kSortCode, false, {3, 121, 6, 4, 1, 2, 5, 122}},
        {kSortCode, true, {4, 1, 6, 3, 121, 122, 5, 2}},
        // The caller's order alone, free areas (code '') wherever it puts them.
        {kSortOwnOrder, false, {4, 1, 6, 121, 3, 122, 2, 5}},
    };
    TDataSentakuListCtl ctl;
    for (const Case& c : cases) {
        // Passed with every sort kind, although only kSortOwnOrder may use it. The other expected
        // lists would break if the clause leaked into them.
        const std::string own = "ORDER BY DATACODE DESC, UPPER(PASNAME) DESC";
        ASSERT_TRUE(ctl.Execute(0, c.kind, own, c.descending)) << c.kind;
        EXPECT_EQ(Recs(ctl.DataList), c.recs) << c.kind << (c.descending ? " desc" : " asc");
        EXPECT_EQ(ctl.DataCnt, 8);
    }
    EXPECT_TRUE(messages_.Shown().empty());
    // Execute must not leave the shared transaction open, whichever sort kind ran.
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
}

// Each case narrows the same nine rows of the group. A year of 0 and an empty company name mean no
// restriction, and the rows that remain keep their name order.
TEST_F(DataSentakuListCtlTest, FiltersAndTheRowsFields) {
    AddSortRows();
    // A shared row, NETDRIVE 1, with KYOYULOCK 1 as its last value. That makes it the one row that
    // drops out when Execute is called with 1 as its first argument.
    Add({123, "D社", "/d/extra/c", 5, "2024-04-01", "2025-03-31", 10, 2, 0, "0004", 1, 10000, 0,
         1});
    TDataSentakuListCtl ctl;
    struct Case {
        int entKind, kyoyu, nendo;
        std::string shougou;
        std::vector<int> recs;
    } cases[] = {
        {kAllRows, 0, 0, "", {3, 121, 4, 1, 6, 123, 2, 5, 122}},
        {kAllRows, 1, 0, "", {3, 121, 4, 1, 6, 2, 5, 122}},  // the fetched shared row goes
        {kNamedRows, 0, 0, "", {3, 121, 4, 1, 6, 123}},
        {kFreeRows, 0, 0, "", {2, 5, 122}},
        {kAllRows, 0, 5, "", {1, 123}},
        {kAllRows, 0, 0, "株式会社B社", {4, 1}},
    };
    for (const Case& c : cases) {
        // The filters stay on the controller between calls, so each round sets all three.
        // Otherwise one case would narrow the next.
        ctl.EntTextFilter = c.entKind;
        ctl.NendoFilter = c.nendo;
        ctl.ShougouFilter = c.shougou;
        ASSERT_TRUE(ctl.Execute(c.kyoyu, kSortName, {}, false));
        EXPECT_EQ(Recs(ctl.DataList), c.recs) << c.entKind << " " << c.kyoyu << " " << c.nendo;
    }
    // A list of free areas alone by number.
    ctl.EntTextFilter = kFreeRows;
    // The last case left a company filter behind. Free areas have no company name, so with it
    // still set this list would come out empty.
    ctl.NendoFilter = 0;
    ctl.ShougouFilter.clear();
    ASSERT_TRUE(ctl.Execute(0, kSortRec, {}, true));
    EXPECT_EQ(Recs(ctl.DataList), (std::vector<int>{122, 5, 2}));

    ctl.EntTextFilter = kAllRows;
    ASSERT_TRUE(ctl.Execute(0, kSortRec, {}, false));
    const TDataSentakuRec& first = ctl.DataList.front();
    EXPECT_EQ(first.REC, 1);
    EXPECT_EQ(first.GROUPID, 10000);
    EXPECT_EQ(first.ENTTEXT, "B社");
    EXPECT_EQ(first.DispName, "B社");
    EXPECT_EQ(first.SHOUGOU, "株式会社B社");
    EXPECT_EQ(first.KikanText, "2024/04/01 ～ 2025/03/31");
    EXPECT_EQ(first.WorkFolder, "/d/data/0001");
    // Folds the three version parts into one figure: 10 * 100 + 2 * 10 + 0 = 1020.
    EXPECT_EQ(first.VER_MAJOR * 100 + first.VER_MINOR1 * 10 + first.VER_MINOR2, 1020);
    // Sorted by number, index 1 is the free area with REC 2. Its NULL dates are read as zero
    // dates, and the period text shrinks to the separator.
    const TDataSentakuRec& free = ctl.DataList[1];
    EXPECT_EQ(free.KikanText, " ～ ");
    EXPECT_TRUE(IsZeroDate(free.KISHU));
}

// The caller's clause ends up in a statement, so only columns are accepted. The refused ones are a
// second statement, a subquery, a missing space after BY, a different clause and a trailing comma.
TEST_F(DataSentakuListCtlTest, AnOwnOrderOtherThanColumnsIsRefusedAndReported) {
    AddSortRows();
    TDataSentakuListCtl ctl;
    for (const char* bad :
         {"ORDER BY REC; DELETE FROM DATALIST", "ORDER BY (SELECT 1 FROM RDB$DATABASE)",
          "ORDER BYREC", "WHERE REC=1", "ORDER BY REC,"}) {
        EXPECT_FALSE(ctl.Execute(0, kSortOwnOrder, bad, false)) << bad;
        // A refusal also empties the list, so the caller cannot go on working with rows from an
        // earlier call.
        EXPECT_TRUE(ctl.DataList.empty());
        EXPECT_EQ(ctl.DataCnt, 0);
    }
    // One message for each refused clause. The count below is nine because it covers the other
    // group's row too, and it shows that the DELETE did not run.
    EXPECT_EQ(messages_.Shown().size(), 5u);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM DATALIST"), std::vector<int>{9});
    // Lower case keywords and blanks inside the function call are accepted. Ignoring case,
    // /d/a/0005 comes before /d/data/..., so area 5 leads.
    EXPECT_TRUE(ctl.Execute(0, kSortOwnOrder, "order by upper ( pasname ) asc, rec desc", false));
    EXPECT_EQ(Recs(ctl.DataList), (std::vector<int>{5, 1, 2, 3, 4, 6, 121, 122}));
}

// Members are ordered by folder, not by ROWNO: row 2 lies in .../01 and therefore comes before row
// 1 in .../02.
TEST_F(DataSentakuListCtlTest, MembersStandUnderTheirParentByFolder) {
    AddSortRows();
    AddMember(6, 1, "C社 本店", "/d/data/0006/02");
    AddMember(6, 2, "C社 支店", "/d/data/0006/01");
    AddMember(99, 1, "親のない構成", "/d/data/0099/01");
    TDataSentakuListCtl ctl;
    ASSERT_TRUE(ctl.Execute(0, kSortRec, {}, false));
    // Counts the members read, including the one whose parent 99 is not in the list. That one is
    // attached to no row, and area 6 gets two.
    EXPECT_EQ(ctl.ChildCnt, 3);
    for (const TDataSentakuRec& row : ctl.DataList) {
        if (row.REC != 6) {
            EXPECT_EQ(row.ChildCnt, 0) << row.REC;
            continue;
        }
        ASSERT_EQ(row.ChildCnt, 2);
        EXPECT_EQ(row.Child[0].ROWNO, 2);
        EXPECT_EQ(row.Child[1].ROWNO, 1);
        EXPECT_EQ(row.Child[0].GASSAN, kGassanMember);
        EXPECT_EQ(row.Child[0].ENTTEXT, "C社 支店");
    }

    TDataSentakuRec parent;
    parent.REC = 6;
    ASSERT_TRUE(ctl.GetDataListChildRecord(parent));
    // The prefix is the position in the folder order, not the ROWNO: the first child is ROWNO 2
    // and becomes "01 C社 支店". The numbering goes into DispName.
    TDataSentakuListCtl::NumberChildNames(parent);
    ASSERT_EQ(parent.ChildCnt, 2);
    EXPECT_EQ(parent.Child[0].DispName, "01 C社 支店");
    EXPECT_EQ(parent.Child[1].DispName, "02 C社 本店");

    // A member by its number and by its folder.
    TDataListRec member;
    // A lookup by number needs all three fields for a member: GASSAN marks the row as a member,
    // then REC and ROWNO pick it.
    member.REC = 6;
    member.ROWNO = 1;
    member.GASSAN = kGassanMember;
    ASSERT_TRUE(ctl.GetDataListRecord(0, member));
    EXPECT_EQ(member.PASNAME, "/d/data/0006/02");
    TDataListRec byFolder;
    // By folder the caller need not say that it is a member. The lookup finds it among the members
    // and fills in REC and ROWNO.
    byFolder.PASNAME = "/D/Data/0006/01";
    ASSERT_TRUE(ctl.GetDataListRecord(1, byFolder));
    EXPECT_EQ(byFolder.REC, 6);
    EXPECT_EQ(byFolder.ROWNO, 2);

    // A member written again, a new one, one deleted; an emptied parent loses the rest.
    member.ENTTEXT = "C社 本社";
    // The row still carries kGassanMember, so the general update call writes the member and not
    // its parent area 6.
    ASSERT_TRUE(ctl.UpdateDataListRecord(member));
    TDataListRec added = member;
    added.ROWNO = 3;
    added.PASNAME = "/d/data/0006/03";
    // ROWNO 3 does not exist yet, so this update adds the row.
    ASSERT_TRUE(ctl.UpdateDataListChildRecord(added));
    ASSERT_TRUE(ctl.GetDataListChildRecord(parent));
    // Three, not five: reading again replaces the two children already in parent.
    ASSERT_EQ(parent.ChildCnt, 3);
    EXPECT_EQ(parent.Child[1].ENTTEXT, "C社 本社");
    EXPECT_EQ(parent.Child[2].ROWNO, 3);
    ASSERT_TRUE(ctl.DeleteDataListChildRecord(added));
    EXPECT_EQ(Column("SELECT ROWNO FROM CHILD_DATALIST WHERE REC = 6 ORDER BY ROWNO"),
              (std::vector<int>{1, 2}));

    // No name is set, so writing this row turns area 6 into a free area. Its remaining members go
    // with it, while those of parent 99 stay.
    TDataListRec emptied;
    emptied.REC = 6;
    emptied.PASNAME = "/d/data/0006";
    ASSERT_TRUE(ctl.UpdateDataListRecord(emptied));
    EXPECT_TRUE(Column("SELECT ROWNO FROM CHILD_DATALIST WHERE REC = 6").empty());
    EXPECT_EQ(Column("SELECT ROWNO FROM CHILD_DATALIST WHERE REC = 99"), std::vector<int>{1});
}

TEST_F(DataSentakuListCtlTest, AFolderIsFoundWhateverItsSeparatorsAndCase) {
    Add({7, "窓", R"(C:\Belda\Data\0007)", 3});
    Add({8, "日本語", "/srv/データ/Kaisha/0008", 4});
    Add({9, "他の組", "/srv/x/0009", 1, "", "", 0, 0, 0, "", 0, 20000});
    TDataSentakuListCtl ctl;
    struct Case {
        std::string dataDir;
        int rec;
    } cases[] = {
        {"C:/Belda/Data/0007", 7},
        {R"(c:\belda\DATA\0007\)", 7},
        {"c:/BELDA/data/0007/", 7},
        {"/SRV/データ/kaisha/0008", 8},
        {R"(\srv\データ\Kaisha\0008)", 8},
        {"/srv/データ/Kaisha/0009", 0},
        {"/srv/x/0009", 0},  // another group's row
    };
    for (const Case& c : cases) {
        TDataListRec row;
        row.PASNAME = c.dataDir;
        EXPECT_EQ(ctl.GetDataListRecord(1, row), c.rec != 0) << c.dataDir;
        EXPECT_EQ(row.REC, c.rec) << c.dataDir;
        EXPECT_EQ(ctl.IsDataPathToroku(c.dataDir), c.rec != 0) << c.dataDir;
        if (c.rec == 0) {
            // Not found: the empty row of that folder.
            EXPECT_EQ(row.PASNAME, c.dataDir);
            EXPECT_EQ(row.NENDO, 1);
        }
    }
    TDataListRec row;
    row.PASNAME = "c:/belda/data/0007";
    ASSERT_TRUE(ctl.GetDataListRecord(1, row));
    EXPECT_EQ(row.PASNAME, "C:/Belda/Data/0007");  // read with the native separator
    EXPECT_EQ(row.WorkFolder, "C:/Belda/Data/0007");
    row.REC = 9;
    EXPECT_FALSE(ctl.GetDataListRecord(0, row));  // by number, another group's row is not ours
    row.PASNAME = "  ";
    EXPECT_FALSE(ctl.GetDataListRecord(1, row));
    EXPECT_EQ(row.REC, 0);
    EXPECT_TRUE(messages_.Shown().empty());
}

// A row that is not shared works in its own folder, less any trailing separator. A shared one
// works below the system folder under its last path part, and a member under its last two:
// .../0012/sub becomes 0012/sub, keeping it inside its parent's copy.
TEST_F(DataSentakuListCtlTest, SharedRowsWorkInACopyBelowTheSystemFolder) {
    const std::string sys = Env().SystemDbDir;
    struct Case {
        int rec, netDrive, gassan;
        std::string pas, work;
    } cases[] = {
        {3, 0, 0, "/d/data/0003/", "/d/data/0003"},
        {3, 0, 0, R"(D:\data\0003\)", "D:/data/0003"},
        {12, 1, 0, "//server/share/0012", sys + "/0012"},
        {12, 1, 2, "//server/share/0012", sys + "/0012"},
        {12, 1, kGassanMember, R"(\\server\share\0012\sub)", sys + "/0012/sub"},
        {12, 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        TDataListRec row;
        row.REC = c.rec;
        row.NETDRIVE = c.netDrive;
        row.GASSAN = c.gassan;
        row.PASNAME = c.pas;
        EXPECT_EQ(MakeWorkFolder(row), c.work) << c.pas << " " << c.gassan;
    }

    Add({12, "共有", "//server/share/0012", 3, "", "", 0, 0, 0, "", 1});
    AddMember(12, 1, "共有の構成", "//server/share/0012/sub", 1);
    // Stored as shared, but its folder already lies below the system folder. It is therefore read
    // back with NETDRIVE 0 and keeps that folder as its working folder.
    Add({13, "場所そのまま", sys + "/0013", 3, "", "", 0, 0, 0, "", 1});  // its own working copy
    TDataSentakuListCtl ctl;
    ASSERT_TRUE(ctl.Execute(0, kSortRec, {}, false));
    ASSERT_EQ(ctl.DataCnt, 2);
    EXPECT_EQ(ctl.DataList[0].NETDRIVE, 1);
    EXPECT_EQ(ctl.DataList[0].WorkFolder, sys + "/0012");
    EXPECT_EQ(ctl.DataList[1].NETDRIVE, 0);
    EXPECT_EQ(ctl.DataList[1].WorkFolder, sys + "/0013");

    // From a working folder back to the catalogue and to the shared folder.
    TDataListRec row;
    EXPECT_TRUE(ctl.GetLocalPathToData(sys + "/0012", row));
    EXPECT_EQ(row.PASNAME, "//server/share/0012");
    // The previous call wrote its answer into the row, so each lookup starts from a fresh one.
    row = {};
    // Set before the call, because a member's working folder is two levels deep and has to be
    // matched as one.
    row.GASSAN = kGassanMember;
    EXPECT_TRUE(ctl.GetLocalPathToData(sys + "/0012/sub", row));
    EXPECT_EQ(row.PASNAME, "//server/share/0012/sub");
    row = {};
    EXPECT_TRUE(ctl.GetLocalPathToData("/elsewhere/0012", row));  // no working copy: itself
    EXPECT_EQ(row.PASNAME, "/elsewhere/0012");
    EXPECT_FALSE(ctl.GetLocalPathToData(" ", row));

    row = {};
    // A lookup by folder also accepts the working folder and returns the row with its shared
    // folder in PASNAME.
    row.PASNAME = sys + "/0012";
    ASSERT_TRUE(ctl.GetDataListRecord(1, row));
    EXPECT_EQ(row.REC, 12);
    EXPECT_EQ(row.PASNAME, "//server/share/0012");

    std::string shared;
    // Starting at -1, a value neither result takes here, shows that the call really writes both
    // outputs.
    int kyoyu = -1, net = -1;
    ASSERT_TRUE(ctl.ConvLocalPathToSharePath(sys + "/0012/sub", shared, kyoyu, net));
    EXPECT_EQ(shared, "//server/share/0012/sub");
    EXPECT_EQ(net, 1);
    EXPECT_EQ(kyoyu, 0);
    // A folder that is not a working copy is returned unchanged, with the net flag 0.
    ASSERT_TRUE(ctl.ConvLocalPathToSharePath("/d/data/0003", shared, kyoyu, net));
    EXPECT_EQ(shared, "/d/data/0003");
    EXPECT_EQ(net, 0);
    EXPECT_FALSE(ctl.ConvLocalPathToSharePath("", shared, kyoyu, net));
    EXPECT_TRUE(messages_.Shown().empty());
}

// Numbering closes up from 121, the first after the standard areas. Gaps among the standard areas
// stay: 2 is still followed by 120.
TEST_F(DataSentakuListCtlTest, RenumberingClosesTheGapsAmongTheAddedAreas) {
    for (int rec : {1, 2, 120}) Add({rec, "", "/d/std/" + std::to_string(rec)});
    // Inserted out of order, so the result shows that the rows move by number and not by the order
    // in which they were written.
    for (int rec : {126, 121, 123})
        Add({rec, "追加" + std::to_string(rec), "/d/add/" + std::to_string(rec), 1});
    Add({124, "他の組", "/d/x", 1, "", "", 0, 0, 0, "", 0, 20000});
    AddMember(126, 1, "126の構成", "/d/add/126/01");
    TDataSentakuListCtl ctl;
    ctl.Mode = 0;
    ctl.RenumberDataList();  // stand-alone: nothing happens
    EXPECT_EQ(Column("SELECT REC FROM DATALIST WHERE GROUPID = 10000 ORDER BY REC"),
              (std::vector<int>{1, 2, 120, 121, 123, 126}));
    // With Mode 1 the same call does its work. Going upwards matters: 123 must move to 122 before
    // 126 can take over number 123.
    ctl.Mode = 1;
    ctl.RenumberDataList();
    EXPECT_EQ(Column("SELECT REC FROM DATALIST WHERE GROUPID = 10000 ORDER BY REC"),
              (std::vector<int>{1, 2, 120, 121, 122, 123}));
    // In that order: 123 became 122, 126 became 123, and its member went with it.
    EXPECT_EQ(Column("SELECT REC FROM DATALIST WHERE PASNAME = '/d/add/126'"),
              std::vector<int>{123});
    EXPECT_EQ(Column("SELECT REC FROM DATALIST WHERE PASNAME = '/d/add/123'"),
              std::vector<int>{122});
    EXPECT_EQ(Column("SELECT REC FROM CHILD_DATALIST"), std::vector<int>{123});
    EXPECT_EQ(Column("SELECT REC FROM DATALIST WHERE GROUPID = 20000"), std::vector<int>{124});
    // The highest number of the group is now 123, so the next is 124. That another group already
    // uses 124 does not count.
    EXPECT_EQ(ctl.GetDataFolderName(1), 124);
    EXPECT_FALSE(DM().IBTransactionDEF.InTransaction());
}

// Areas 5, 121 and 122 all point to the same folder. Deleting takes 121 and 122, the latter in
// spite of its backslashes and capitals, and leaves 5 because it is a standard area.
TEST_F(DataSentakuListCtlTest, DeletingKeepsStandardAreasAndTakesEveryAddedOneOfTheFolder) {
    Add({5, "標準", "/d/same"});
    Add({121, "追加1", "/d/same"});
    Add({122, "追加2", R"(\D\SAME)"});
    Add({123, "別", "/d/other"});
    AddMember(121, 1, "構成", "/d/same/01");
    TDataSentakuListCtl ctl;
    TDataListRec row;
    row.REC = 121;
    row.PASNAME = "/d/same";
    ASSERT_TRUE(ctl.DeleteDataListRecord(row));
    EXPECT_EQ(Column("SELECT REC FROM DATALIST ORDER BY REC"), (std::vector<int>{5, 123}));
    EXPECT_TRUE(Column("SELECT REC FROM CHILD_DATALIST").empty());
    // Without a folder nothing can be matched, so the call is refused even though REC is still
    // set.
    row.PASNAME.clear();
    EXPECT_FALSE(ctl.DeleteDataListRecord(row));

    // A new area after the highest number, written and read back.
    TDataListRec added;
    ctl.InitDataListRec(added, "/d/new");
    // One above the highest number left: 123 + 1 = 124. The numbers 121 and 122 just freed are not
    // used again.
    added.REC = ctl.GetDataFolderName(1);
    EXPECT_EQ(added.REC, 124);
    TDataInfomationRec info;
    info.DataListName = "";
    info.Shougou = "株式会社新規";
    info.Code = "0042";
    info.Nendo = 3;
    info.Kishu = "2025/04/01";
    info.Kimatu = "2026/03/31";
    info.VersionMajor = 10;
    info.VersionMinor1 = 2;
    info.VerText = "10版";
    info.Status = 3;
    // The lock keeps only the part within the group: 100000011 is 10000 * 10000 + 11, so DATALOCK
    // becomes 11.
    info.OpCode = 100000011;
    info.ShareStatus = 2;
    // The same key as OperatorKey in SetUp, which is what makes the share count as fetched by this
    // operator.
    info.ShareOpCode = 100000010;
    ctl.CopyInfoToDataListRec(info, added);
    EXPECT_EQ(added.ENTTEXT, "株式会社新規");  // an empty name shows the company
    EXPECT_EQ(added.DATALOCK, 11);             // the lock holder's code within the group
    EXPECT_EQ(added.KYOYULOCK, 1);             // fetched by this operator
    ASSERT_TRUE(ctl.InsertDataListRecord(added));
    TDataListRec back;
    // Only the number is given, so every other field compared below has to come from the database.
    // A field missing from the write or the read would break the equality.
    back.REC = 124;
    ASSERT_TRUE(ctl.GetDataListRecord(0, back));
    EXPECT_EQ(back, added);
}

// With Mode 1 an update checks that the area still belongs to the folder in the row. The
// comparison ignores case, so the upper case spelling passes and is stored.
TEST_F(DataSentakuListCtlTest, AServerInstallationWritesOnlyTheAreaItRead) {
    Add({3, "元", "/srv/data/0003", 1});
    TDataSentakuListCtl ctl;
    ctl.Mode = 1;
    TDataListRec row;
    row.REC = 3;
    ASSERT_TRUE(ctl.GetDataListRecord(0, row));
    row.ENTTEXT = "新";
    row.PASNAME = "/SRV/DATA/0003";
    ASSERT_TRUE(ctl.UpdateDataListRecord(row));
    row.ENTTEXT = "別の場所";
    row.PASNAME = "/srv/data/other";  // the area now belongs to another folder: left alone
    // Success is returned although nothing was written. A caller cannot tell from the result that
    // the area was left alone, which is why the row is read again below.
    ASSERT_TRUE(ctl.UpdateDataListRecord(row));
    row.REC = 3;
    row.PASNAME = "/srv/data/0003";
    ASSERT_TRUE(ctl.GetDataListRecord(0, row));
    EXPECT_EQ(row.ENTTEXT, "新");
    EXPECT_EQ(row.PASNAME, "/SRV/DATA/0003");
    // 0 is no area number, so the update is refused.
    row.REC = 0;
    EXPECT_FALSE(ctl.UpdateDataListRecord(row));
    ctl.Mode = 7;  // no such installation: nothing is read
    EXPECT_FALSE(ctl.Execute(0, kSortRec, {}, false));
    EXPECT_TRUE(messages_.Shown().empty());
}

// The third argument chooses who deals with a failure: false lets the exception through without a
// message, while Execute catches it, shows a message and returns false.
TEST_F(DataSentakuListCtlTest, AFailedReadIsReportedOrPassedOn) {
    Add({3, "元", "/srv/data/0003", 1});
    TDataSentakuListCtl ctl;
    DM().IBDatabaseDEF.Disconnect();
    TDataListRec row;
    row.REC = 3;
    EXPECT_THROW(ctl.GetDataListRecord(0, row, false), std::exception);
    EXPECT_TRUE(messages_.Shown().empty());
    EXPECT_FALSE(ctl.Execute(0, kSortName, {}, false));
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_NE(messages_.Shown().back().text.find("データリストの取得に失敗しました。"),
              std::string::npos);
}

TEST_F(DataSentakuListCtlTest, AnotherDataPlaceKeepsToItsOwnRows) {
    // Inserts directly because DATALIST_EX has the extra DATAPLACEREC column, which Add does not
    // fill. Places 2 and 3 both get a REC 1, so a number identifies an area only together with its
    // place.
    auto addEx = [](int place, int rec, const std::string& ent, const std::string& pas) {
        Exec(
            "INSERT INTO DATALIST_EX (REC,GROUPID,DATAPLACEREC,PASNAME,ENTTEXT) "
            "VALUES (:REC,10000,:PLACE,:PASNAME,:ENTTEXT)",
            [&](db::Query& q) {
                q.SetInteger("REC", rec);
                q.SetInteger("PLACE", place);
                q.SetString("PASNAME", pas);
                q.SetString("ENTTEXT", ent);
            });
    };
    Add({1, "本来の場所", "/srv/data/0001"});
    addEx(2, 1, "場所2の1", "/srv/place2/0001");
    addEx(2, 2, "", "/srv/place2/0002");
    addEx(2, 125, "場所2の追加", "/srv/place2/0125");
    addEx(3, 1, "場所3の1", "/srv/place3/0001");
    addEx(3, 130, "場所3の追加", "/srv/place3/0130");

    TDataSentakuListCtl ctl;
    ctl.SetDataPlace(2);  // a stand-alone controller has only the group's own list
    EXPECT_EQ(ctl.TableName(), "DATALIST");
    // Mode has to be set before SetDataPlace: the same call with Mode 0 just above left the table
    // at DATALIST.
    ctl.Mode = 1;
    ctl.SetDataPlace(2);
    EXPECT_EQ(ctl.TableName(), "DATALIST_EX");
    ASSERT_TRUE(ctl.Execute(0, kSortName, {}, false));
    EXPECT_EQ(Recs(ctl.DataList), (std::vector<int>{1, 125, 2}));
    EXPECT_EQ(ctl.DataList[0].ENTTEXT, "場所2の1");
    // Counts within place 2 alone: 125 + 1 = 126, although place 3 goes up to 130.
    EXPECT_EQ(ctl.GetDataFolderName(1), 126);

    TDataListRec row;
    row.PASNAME = "/SRV/PLACE2/0125";
    ASSERT_TRUE(ctl.GetDataListRecord(1, row));
    EXPECT_EQ(row.REC, 125);
    // The folder exists, but in place 3, so a controller set to place 2 must not find it.
    row.PASNAME = "/srv/place3/0130";
    EXPECT_FALSE(ctl.GetDataListRecord(1, row));

    TDataListRec added;
    ctl.InitDataListRec(added, "/srv/place2/0131");
    added.REC = 131;
    added.ENTTEXT = "場所2の新規";
    ASSERT_TRUE(ctl.InsertDataListRecord(added));
    // In place 2 the areas 125 and 131 become 121 and 122. Place 3 keeps its 130, and the group's
    // own DATALIST is not touched.
    ctl.RenumberDataList();
    EXPECT_EQ(Column("SELECT REC FROM DATALIST_EX WHERE DATAPLACEREC = 2 ORDER BY REC"),
              (std::vector<int>{1, 2, 121, 122}));
    EXPECT_EQ(Column("SELECT REC FROM DATALIST_EX WHERE DATAPLACEREC = 3 ORDER BY REC"),
              (std::vector<int>{1, 130}));
    EXPECT_EQ(Column("SELECT REC FROM DATALIST ORDER BY REC"), std::vector<int>{1});
    EXPECT_TRUE(messages_.Shown().empty());
}

// The search conditions of an operator's list: a missing row is inserted empty, the search
// dialog's write keeps every condition (the sort in the table's own numbering: grid column 2,
// the name, is stored as 1), the close writes only the sort.
TEST_F(DataSentakuListCtlTest, SearchConditionsAreKeptPerOperatorAndList) {
    TDataKensakuRec rec;
    rec.OpCode = 100000010;
    rec.ListType = 0;
    ASSERT_TRUE(SelectKensakuRecord(rec));
    EXPECT_EQ(rec.Active, 0);
    EXPECT_EQ(rec.Code, "");
    EXPECT_EQ(rec.SortColumn, 0);

    rec.Active = 1;
    rec.DataType = -13;
    rec.CodeType = 2;
    rec.Code = "A1";
    rec.Name = "ベルダ";
    rec.Tanto = 7;
    rec.Version = "2.0";
    rec.VersionName = "10版";
    rec.SortColumn = 2;
    rec.SortDescending = true;
    ASSERT_TRUE(UpdateKensakuRecord(rec));
    {
        db::Transaction tr(DM().IBDatabaseDEF, db::kReadCommitted);
        tr.StartTransaction();
        db::Query stored(DM().IBDatabaseDEF, tr,
                         "SELECT SORTCOL,SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE=100000010 "
                         "AND LISTTYPE=0");
        stored.Open();
        ASSERT_TRUE(stored.Next());
        EXPECT_EQ(stored.AsInteger("SORTCOL"), 1);
        EXPECT_EQ(stored.AsInteger("SORTTYPE"), 1);
    }
    TDataKensakuRec other;
    other.OpCode = 100000011;
    ASSERT_TRUE(SelectKensakuRecord(other));
    EXPECT_EQ(other.Active, 0) << "another operator keeps his own";

    TDataKensakuRec read;
    read.OpCode = rec.OpCode;
    ASSERT_TRUE(SelectKensakuRecord(read));
    EXPECT_EQ(read.Active, 1);
    EXPECT_EQ(read.DataType, -13);
    EXPECT_EQ(read.CodeType, 2);
    EXPECT_EQ(read.Code, "A1");
    EXPECT_EQ(read.Name, "ベルダ");
    EXPECT_EQ(read.Tanto, 7);
    EXPECT_EQ(read.Version, "2.0");
    EXPECT_EQ(read.VersionName, "10版");
    EXPECT_EQ(read.SortColumn, 2);
    EXPECT_TRUE(read.SortDescending);

    // The close writes the sort alone; the conditions on file stay.
    TDataKensakuRec sortOnly;
    sortOnly.OpCode = rec.OpCode;
    sortOnly.SortColumn = 1;
    ASSERT_TRUE(UpdateKensakuSort(sortOnly));
    read = {};
    read.OpCode = rec.OpCode;
    ASSERT_TRUE(SelectKensakuRecord(read));
    EXPECT_EQ(read.SortColumn, 1);
    EXPECT_FALSE(read.SortDescending);
    EXPECT_EQ(read.Code, "A1");
    EXPECT_EQ(read.VersionName, "10版");
    EXPECT_TRUE(messages_.Shown().empty());
}

}  // namespace
}  // namespace kerna
