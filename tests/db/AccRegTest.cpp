// Typed settings of the user database on a real database made from the schema: default rows on
// first read, conversions by type, blobs (memo lines in Shift_JIS, pictures to unique files),
// the transaction rule, the report settings and the line-by-line error box.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>

#include "common/AppEnvironment.h"
#include "common/Sjis.h"
#include "db/AccReg.h"
#include "db/TDM.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna::db {
namespace {

using std::chrono::day, std::chrono::month, std::chrono::year;

// Both members stay null when the row is missing, and a null column looks the same, so a test that
// must tell these apart has to use AccRegCount.
struct Row {
    std::optional<std::string> type, text;
};

class AccRegTest : public ::testing::Test {
  protected:
    // The order matters: the schema file must exist before Connect opens it, and CreateDM must run
    // before DM() is used. UserTempDir points at a directory of its own, where picture reads place
    // their files.
    void SetUp() override {
        test::CreateSchemaDatabase("user", dir.File("bdacc.fdb"));
        CreateDM();
        Connect(DM().IBDatabaseDAT, dir.File("bdacc.fdb"));
        Env().UserTempDir = temp.Path();
    }
    void TearDown() override { DestroyDM(); }

    // Database name and parameters are set before Connect, which opens the database with them.
    static void Connect(Database& db, const std::string& path) {
        db.SetDatabaseName(path);
        db.AddParam(std::string("user_name=") + test::kDbUser);
        db.AddParam("lc_ctype=SJIS_0208");
        db.Connect();
    }

    // Runs sql in a transaction of its own; returns the first row's columns, if any.
    std::optional<std::vector<std::optional<std::string>>> Sql(
        const std::string& sql, const std::map<std::string, std::string>& params = {}) {
        // The statement runs outside IBTransactionDAT, the transaction the settings functions use.
        // A row found here has therefore been committed, and a check made this way cannot disturb
        // the transaction state under test.
        Database& db = DM().IBDatabaseDAT;
        Transaction tr(db, kReadCommitted);
        tr.StartTransaction();
        Query q(db, tr, sql);
        for (const auto& [name, value] : params) q.SetString(name, value);
        std::optional<std::vector<std::optional<std::string>>> row;
        // Only text that begins with an upper-case SELECT is opened as a cursor. Anything else is
        // executed and gives no row, just as a SELECT without a match does.
        if (sql.starts_with("SELECT")) {
            q.Open();
            if (q.Next()) {
                row.emplace();
                // The outer optional tells whether there was a row, the inner one whether that
                // column was null.
                for (int i = 0; i < q.FieldCount(); ++i)
                    row->push_back(q.IsNull(i) ? std::nullopt
                                               : std::optional<std::string>(q.AsString(i)));
            }
            q.Close();
        } else {
            q.ExecSQL();
        }
        tr.Commit();
        return row;
    }

    int AccRegCount(const std::string& acode) {
        auto row = Sql("SELECT COUNT(*) FROM ACCREG WHERE AGROUP='基本設定' AND ACODE=:ACODE",
                       {{"ACODE", acode}});
        // COUNT(*) returns one row even when nothing matches, so both optionals are filled.
        return std::stoi(*(*row)[0]);
    }
    Row AccRegRow(const std::string& acode) {
        auto row = Sql("SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE=:ACODE",
                       {{"ACODE", acode}});
        if (!row) return {};
        return {(*row)[0], (*row)[1]};
    }
    // An existing row is overwritten, its type included. After this call ATYPE is "文字" whatever
    // type the key had before.
    void StoreAccReg(const std::string& acode, const std::string& text) {
        Sql("UPDATE OR INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) "
            "VALUES('基本設定',:ACODE,'文字',:ATEXT) MATCHING (AGROUP,ACODE)",
            {{"ACODE", acode}, {"ATEXT", text}});
    }
    std::string StoredBlob(const std::string& fkey) {
        Database& db = DM().IBDatabaseDAT;
        Transaction tr(db, kReadCommitted);
        tr.StartTransaction();
        Query q(db, tr, "SELECT FVALUE FROM ACCREG_BLOB_BINARY WHERE FGROUP='設定' AND FKEY=:K");
        q.SetString("K", fkey);
        q.Open();
        // "<no row>" keeps a missing row apart from a row whose FVALUE is null, which comes back
        // as an empty string.
        std::string bytes = q.Next() ? q.AsBlob(0) : "<no row>";
        q.Close();
        tr.Commit();
        return bytes;
    }

    // Holds the databases and the input pictures, apart from the files that reads create in temp.
    // Both directories outlive TearDown, so the database module is gone before they are destroyed.
    test::TempDir dir;
    test::TempDir temp;
};

// The first read inserts a row from the caller's type and default. The count comes from another
// transaction, so it is 1 only if that insert was committed.
TEST_F(AccRegTest, MissingKeyGetsOneDefaultRowWhichTheNextReadFinds) {
    EXPECT_EQ(ReadAccReg("基本設定", "科目コード桁数", "整数", "0"), SettingValue(0));
    EXPECT_EQ(AccRegCount("科目コード桁数"), 1);
    const Row row = AccRegRow("科目コード桁数");
    EXPECT_EQ(row.type, "整数");
    EXPECT_EQ(row.text, "0");

    StoreAccReg("科目コード桁数", "5");
    // The default is still "0", so 5 can only come from the stored row. The stored type is now
    // "文字", yet the caller's "整数" makes the result an integer.
    EXPECT_EQ(ReadAccReg("基本設定", "科目コード桁数", "整数", "0"), SettingValue(5));
    EXPECT_EQ(AccRegCount("科目コード桁数"), 1);
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction()) << "what it started, it commits";
}

// Every row is stored as "文字": the caller's type decides. The conversion itself has its own
// table (SettingValueTest); here what this table adds: an empty text read as one blank, and
// floating point as a known type.
TEST_F(AccRegTest, StoredTextsConvertByTheCallersType) {
    // Currency keeps four decimal places in its raw integer: 1234.5 times 10000 is 12345000. A
    // type name that is not known gives the text "Data Type Error" instead of an exception.
    struct Case {
        const char* acode;
        const char* stored;
        const char* type;
        SettingValue expected;
    } cases[] = {
        {"名称", "ベルダ商事", "文字", std::string("ベルダ商事")},
        {"空", "", "文字", std::string(" ")},
        {"真", "true", "論理", true},
        {"日", "2026/03/31", "日付", Date{year{2026}, month{3}, day{31}}},
        {"整", "-12", "整数", -12},
        {"金", "1234.5", "金額", Currency::FromRaw(12345000)},
        {"実", "2.25", "実数", 2.25},
        {"他", "1", "ほか", std::string("Data Type Error")},
    };
    for (const Case& c : cases) {
        StoreAccReg(c.acode, c.stored);
        // No expected value equals the default "9", so a read that fell back to the default would
        // fail here.
        EXPECT_EQ(ReadAccReg("基本設定", c.acode, c.type, "9"), c.expected) << c.acode;
    }
}

TEST_F(AccRegTest, WriteStoresTheTextFormAndKeepsTheFirstTypeName) {
    struct Case {
        const char* acode;
        const char* type;
        SettingValue value;
        std::optional<std::string> text;
    } cases[] = {
        {"零日", "日付", kZeroDate, ""},  // an empty text, not null
        {"真", "論理", true, "TRUE"},
        {"整", "整数", -7, "-7"},
        {"他", "ほか", 1, std::nullopt},
    };
    // Each case has its own key, so each write inserts a fresh row. With the unknown type "ほか" the
    // row and its type name are still stored, but the text is null.
    for (const Case& c : cases) {
        WriteAccReg("基本設定", c.acode, c.type, c.value);
        const Row row = AccRegRow(c.acode);
        EXPECT_EQ(row.type, c.type) << c.acode;
        EXPECT_EQ(row.text, c.text) << c.acode;
    }

    // A second write to the same key updates the text alone. The row then holds "整数" beside a text
    // that is no integer, because the type is set only on insert.
    WriteAccReg("基本設定", "整", "文字", std::string("別の型"));
    const Row row = AccRegRow("整");
    EXPECT_EQ(row.type, "整数");
    EXPECT_EQ(row.text, "別の型");
    EXPECT_EQ(AccRegCount("整"), 1);

    DeleteAccReg("基本設定", "整");
    EXPECT_EQ(AccRegCount("整"), 0);
    EXPECT_EQ(AccRegCount("零日"), 1) << "only the named key goes";
}

TEST_F(AccRegTest, MemoRoundTripsAsShiftJisLinesEndedByCrLf) {
    // ①, ㈱ and 髙 belong to the CP932 extensions and not to JIS X 0208, so a strict Shift_JIS
    // conversion would lose them. The empty third line checks that blank lines survive.
    const std::string memo = "[ケルナ連動]\r\n科目=現金,預金\r\n\r\n①㈱髙橋　全角\r\n";
    WriteAccRegBlob("設定", "メモ", "メモ", memo);
    EXPECT_EQ(StoredBlob("メモ"), Utf8ToCp932(memo));
    // A value set beforehand shows that the read replaces the string and does not append to it.
    std::string value = "before";
    ReadAccRegBlob("設定", "メモ", value);
    EXPECT_EQ(value, memo);

    // A lone LF and a lone CR each end a line, and the last line gets an ending it did not have.
    // Writing to the same key replaces the earlier memo.
    WriteAccRegBlob("設定", "メモ", "メモ", "一\n二\r三");
    EXPECT_EQ(StoredBlob("メモ"), Utf8ToCp932("一\r\n二\r\n三\r\n")) << "every line ends in CR LF";
}

TEST_F(AccRegTest, MissingRowOrUnknownTypeLeavesTheValue) {
    std::string value = "kept";
    ReadAccRegBlob("設定", "無い", value);
    EXPECT_EQ(value, "kept");

    // The row is inserted even though the type is unknown: StoredBlob gives an empty string here,
    // not "<no row>".
    WriteAccRegBlob("設定", "他", "その他", "text");
    EXPECT_EQ(StoredBlob("他"), "") << "null FVALUE";
    ReadAccRegBlob("設定", "他", value);
    EXPECT_EQ(value, "kept");
}

// Formats local time as 14 digits, so 09:05:07 on 31 March 2026 becomes 20260331090507. It has to
// match the stamp in the names that ReadAccRegBlob makes, or the occupied names below would not
// collide with them.
std::string Stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

TEST_F(AccRegTest, PictureReadsNeverReplaceAnEarlierFile) {
    // The explicit length keeps the embedded zero bytes. Built from the literal alone, the string
    // would end after four bytes.
    const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0\xFF\xD9", 14);
    test::WriteFile(dir.File("in.jpg"), jpeg);
    WriteAccRegBlob("設定", "写真", "JPG", dir.File("in.jpg"));
    EXPECT_EQ(StoredBlob("写真"), jpeg);

    // Pictures another part still shows, under the names of this second and the next.
    const std::time_t now = std::time(nullptr);
    // Two names are taken because the clock may move on to the next second before the reads run.
    const std::string shown[] = {temp.File("accreg-" + Stamp(now) + ".jpg"),
                                 temp.File("accreg-" + Stamp(now + 1) + ".jpg")};
    for (const std::string& path : shown) test::WriteFile(path, "shown elsewhere");

    std::string first, second;
    // For a picture, the string receives the path of a new file and not the bytes. Two reads of
    // one row must give two files.
    ReadAccRegBlob("設定", "写真", first);
    ReadAccRegBlob("設定", "写真", second);
    EXPECT_NE(first, second);
    // The optional number after the stamp is what lets a read step aside when the plain name is
    // taken.
    const std::regex name(R"(accreg-\d{14}(-\d+)?\.jpg)");
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(), temp.Path()) << path;
        EXPECT_TRUE(std::regex_match(std::filesystem::path(path).filename().string(), name))
            << path;
        EXPECT_EQ(test::ReadFile(path), jpeg) << path;
    }
    for (const std::string& path : shown) EXPECT_EQ(test::ReadFile(path), "shown elsewhere");

    test::WriteFile(dir.File("in.bmp"), "BM\x01\x02");
    // The type name "画像" takes a bitmap and gives back a .bmp file, where "JPG" above gave .jpg.
    WriteAccRegBlob("設定", "画", "画像", dir.File("in.bmp"));
    std::string bitmap;
    ReadAccRegBlob("設定", "画", bitmap);
    EXPECT_TRUE(bitmap.ends_with(".bmp")) << bitmap;
    EXPECT_EQ(test::ReadFile(bitmap), "BM\x01\x02");
}

// When IBTransactionDAT is already active, the settings functions work inside it and leave its end
// to the caller, on success and on failure.
TEST_F(AccRegTest, CallersTransactionStaysOpenAndIsNotRolledBack) {
    Transaction& tr = DM().IBTransactionDAT;
    tr.StartTransaction();
    ReadAccReg("基本設定", "開いたまま", "整数", "1");
    WriteAccReg("基本設定", "書いた", "整数", 3);
    EXPECT_TRUE(tr.InTransaction());
    const std::string tooLong(300, 'x');
    EXPECT_THROW(ReadAccReg("基本設定", tooLong, "整数", "1"), DbError);
    EXPECT_TRUE(tr.InTransaction()) << "a failing operation leaves the caller's transaction";
    tr.Rollback();
    // Had either call committed on its own, its row would have survived the rollback and the count
    // would be 1.
    EXPECT_EQ(AccRegCount("開いたまま"), 0) << "the caller's rollback undoes the default row";
    EXPECT_EQ(AccRegCount("書いた"), 0);
}

TEST_F(AccRegTest, ErrorsRollBackWhatTheOperationStartedAndPassOn) {
    const std::string tooLong(300, 'x');
    // No transaction is open here, so the write starts one itself and has to end it before the
    // error reaches the caller.
    EXPECT_THROW(WriteAccReg("基本設定", tooLong, "整数", 1), DbError);
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    // This failure comes from the unreadable picture file and not from the database, but it must
    // leave the same state: no open transaction and no half-written row.
    EXPECT_THROW(WriteAccRegBlob("設定", "写真", "JPG", dir.File("missing.jpg")),
                 std::runtime_error);
    EXPECT_FALSE(DM().IBTransactionDAT.InTransaction());
    EXPECT_EQ(StoredBlob("写真"), "<no row>");
}

TEST_F(AccRegTest, ReportSettingsCreateTheirRowAndAlwaysCommit) {
    EXPECT_EQ(ReadHoukoku("法人概要", "基金", "文字", "100"), "100");
    auto row =
        Sql("SELECT MDTYPE,MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP='法人概要' AND "
            "MDCODE='基金'");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0], "文字");
    EXPECT_EQ((*row)[1], "100");

    // The changed text differs from the default, so the next read shows that the stored row wins.
    Sql("UPDATE MSD_HOUKOKU SET MDTEXT1='2500' WHERE MDCODE='基金'");
    EXPECT_EQ(ReadHoukoku("法人概要", "基金", "文字", "100"), "2500");

    Transaction& tr = DM().IBTransactionDAT;
    tr.StartTransaction();
    // The row keeps the empty text while the caller receives one blank. Unlike ReadAccReg, the
    // function also ends a transaction that it did not start.
    EXPECT_EQ(ReadHoukoku("法人概要", "空", "文字", ""), " ");
    EXPECT_FALSE(tr.InTransaction()) << "the caller's transaction is committed too";
    row = Sql("SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDCODE='空'");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0], "");
    // A stored empty text counts as unset, so the caller's default is returned although the row
    // exists.
    EXPECT_EQ(ReadHoukoku("法人概要", "空", "文字", "既定"), "既定") << "an empty text";

    tr.StartTransaction();
    const std::string tooLong(300, 'x');
    EXPECT_THROW(ReadHoukoku("法人概要", tooLong, "文字", "1"), DbError);
    EXPECT_FALSE(tr.InTransaction()) << "rolled back, also when the caller started it";
}

TEST_F(AccRegTest, FactoriesAttachByDatabaseName) {
    test::CreateSchemaDatabase("system", dir.File("bdaccdef.fdb"));
    Connect(DM().IBDatabaseDEF, dir.File("bdaccdef.fdb"));
    TDM& dm = DM();

    // "ACCDEF" selects the system database and "ACCDAT" the user database. The query comes without
    // SQL, and its transaction may be started after it was made.
    auto def = NewAccQuery("ACCDEF", false);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->SQL(), "");
    dm.IBTransactionDEF.StartTransaction();
    def->SetSQL("SELECT COUNT(*) FROM GENGO");
    def->Open();
    EXPECT_TRUE(def->Next()) << "GENGO is a table of the system database";
    def->Close();
    dm.IBTransactionDEF.Commit();

    // The read transaction alone is active: a query on it runs, one on the main one cannot.
    dm.IBTransactionDATSS.StartTransaction();
    // The second argument chooses the transaction on the user database: true attaches to
    // IBTransactionDATSS, false to the main one, which is idle here, so opening that query throws.
    auto read = NewAccSQL("ACCDAT", true);
    ASSERT_TRUE(read);
    read->SetSQL("UPDATE ACCREG SET ATEXT='' WHERE AGROUP='無し'");
    read->ExecSQL();
    auto main = NewAccQuery("ACCDAT", false);
    ASSERT_TRUE(main);
    main->SetSQL("SELECT COUNT(*) FROM ACCREG");
    EXPECT_ANY_THROW(main->Open());
    dm.IBTransactionDATSS.Commit();

    DestroyDM();
    EXPECT_EQ(NewAccQuery("ACCDAT", false), nullptr) << "no database module, no query";
    // TearDown destroys the module again, so one has to exist by then.
    CreateDM();
}

TEST(ShowMessageLinesTest, SplitsAtCommasUpToTheFirstDoubleSlash) {
    test::ScriptedMessages messages;
    std::string many;
    // Sixty parts, each followed by a comma, go past the limit of fifty splits. The rest, from 51
    // on, stays in one piece with its commas.
    for (int i = 1; i <= 60; ++i) many += std::to_string(i) + ",";
    std::string fifty;
    for (int i = 1; i <= 50; ++i) fifty += std::to_string(i) + "\r";
    // The text is cut at "//" before it is split: "試算表読込,a//b,c" leaves two parts, and "//all
    // dropped" leaves one empty part, shown as a single "\r".
    const struct Case {
        std::string text, shown;
    } cases[] = {
        {"試算表読込,lock conflict,table ACCREG", "試算表読込\rlock conflict\rtable ACCREG\r"},
        {"試算表読込,a//b,c", "試算表読込\ra\r"},
        {"no comma", "no comma\r"},
        {"//all dropped", "\r"},
        {many, fifty + "51,52,53,54,55,56,57,58,59,60,\r"},
    };
    for (const Case& c : cases) ShowMessageLines(c.text, MsgKind::Warning);
    // The size is asserted first because the loop below indexes the recorded messages by case
    // number.
    ASSERT_EQ(messages.Shown().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(messages.Shown()[i].text, cases[i].shown) << i;
        EXPECT_EQ(messages.Shown()[i].kind, MsgKind::Warning);
        EXPECT_EQ(messages.Shown()[i].buttons, MsgButtons::Ok);
    }
}

}  // namespace
}  // namespace kerna::db
