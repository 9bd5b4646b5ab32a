// The data descriptor without a database: state names, the descriptor file read in every shape
// it may be found in, written in its key order, the state writes, and the version names.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/Sjis.h"
#include "db/TDM.h"
#include "selection/Blanks.h"
#include "selection/DataInfomation.h"
#include "selection/DataState.h"
#include "selection/FolderCheck.h"
#include "tests/support/FbDatabase.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using test::ReadFile;
using test::WriteFile;

// Codes 0 and 1 share the dash, so the name alone cannot tell them apart. Whatever lies outside 0
// to 10, a negative code included, ends in the unknown name instead of failing, since the code
// comes from a file and may hold any number.
TEST(DataStateNameTest, EveryCodeHasItsName) {
    const std::pair<int, std::string> cases[] = {
        {0, "－"},        {1, "－"},         {2, "使用中"},   {3, "データロック中"},
        {4, "保存中"},    {5, "復元中"},     {6, "コピー中"}, {7, "貼り付け中"},
        {8, "削除中"},    {9, "新規作成中"}, {10, "破損"},    {11, "状態不明"},
        {-1, "状態不明"}, {255, "状態不明"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(DataStateName(code), name) << code;
}

// Trimming takes off half-width and full-width blanks mixed in any order, but leaves the run
// between the two words alone. The cut counts Shift-JIS bytes, not characters: "AB漢字" is 2 + 2 + 2
// = 6 bytes, and a limit of 4 leaves "AB漢".
TEST(BlanksTest, TrimsBothBlanksAndCutsWithoutSplittingACharacter) {
    EXPECT_EQ(TrimBlanks("　 名前　 名前 　"), "名前　 名前");
    EXPECT_EQ(TrimBlanks(" 　 "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    const std::pair<std::string, std::string> cuts[] = {
        {"ABC", "ABC"},    {"ABCDEF", "ABCD"}, {"AB漢字", "AB漢"},
        {"ABC漢", "ABC "},  // the second byte of 漢 would be cut: a blank instead
        {"ｱｲｳｴｵ", "ｱｲｳｴ"},  // half-width kana are one byte
    };
    for (const auto& [text, cut] : cuts) EXPECT_EQ(CutToSjisBytes(text, 4), cut) << text;
}

class DescriptorTest : public ::testing::Test {
  protected:
    // This operator has to differ from the holder 100000011 in kFullDescriptor. Only so can a test
    // tell a holder rewritten from the environment from one that merely stayed in the file.
    void SetUp() override {
        AppEnvironment& env = test::ResetTestEnvironment();
        env.OperatorKey = 100000010;
        env.OperatorName = "デモ担当者";
    }
    std::string Descriptor() const { return dir_.File("bdacc.ini"); }
    // The literals here are UTF-8 while the descriptor on disk is CP932, so text is converted on
    // the way in and again in DescriptorText. Bytes that are not valid text must go through
    // WriteFile directly, as the garbled case does.
    void WriteDescriptor(const std::string& utf8) { WriteFile(Descriptor(), Utf8ToCp932(utf8)); }
    std::string DescriptorText() const { return Cp932ToUtf8(ReadFile(Descriptor())); }
    // A failed read is reported by EXPECT_TRUE but does not stop the test; the caller still gets
    // the record and goes on comparing.
    TDataInfomationRec Read() {
        TDataInfomationRec rec;
        rec.Status = 99;  // whatever was there before must not survive the read
        EXPECT_TRUE(info_.ReadIniFile({}, dir_.Path(), rec));
        return rec;
    }

    test::TempDir dir_;
    // GoogleTest builds a new fixture for each test, so a Mode set on this object in one test does
    // not reach the next.
    TDataInfomation info_;
};

// Used both as input for reading and as the exact bytes expected from writing, so key order, the
// CRLF line ends and the blank line between the sections all count. A change here needs the same
// change in FullRecord. VERSION1 is one key for three fields: 10.2.7 becomes VersionMajor 10,
// VersionMinor1 2 and VersionMinor2 7, while VERSION2 goes to VerText.
constexpr const char* kFullDescriptor =
    "[DATASTS]\r\nSTATUS=2\r\nOPCODE=100000011\r\nOPERATOR=山田\r\nSHARE_STATUS=2\r\n"
    "SHARE_OPCODE=100000012\r\nSHARE_OPERATOR=佐藤\r\nUPDATE_LOCK=1\r\n\r\n"
    "[DATAINFO]\r\nDATALISTNAME=ベルダ商事 第12期\r\nCODE=0001\r\nDATAKBN=1\r\nCODEKBN=2\r\n"
    "SHOUGOU=株式会社ベルダ商事\r\nKANA=ﾍﾞﾙﾀﾞｼｮｳｼﾞ\r\nNENDO=12\r\nKISHU=2025/04/01\r\n"
    "KIMATU=2026/03/31\r\nTANTO=3\r\nSITEN=1\r\nSITENCNT=4\r\nBUMON=1\r\nBUMONCNT=5\r\n"
    "SIWAKE=120\r\nTOTALSIWAKE=131\r\nVERSION1=10.2.7\r\nVERSION2=10版\r\nGASSANKBN=1\r\n"
    "USEMYNUMBER=1\r\n";

// The record that kFullDescriptor stands for. No field is left at zero or empty, so a key that the
// reader skips shows up as a difference instead of passing as a default.
TDataInfomationRec FullRecord() {
    TDataInfomationRec rec;
    rec.Status = 2;
    rec.OpCode = 100000011;
    rec.Operator = "山田";
    rec.ShareStatus = 2;
    rec.ShareOpCode = 100000012;
    rec.ShareOperator = "佐藤";
    rec.UpdateLock = 1;
    rec.DataListName = "ベルダ商事 第12期";
    rec.Code = "0001";
    rec.DataKbn = 1;
    rec.CodeKbn = 2;
    rec.Shougou = "株式会社ベルダ商事";
    rec.Kana = "ﾍﾞﾙﾀﾞｼｮｳｼﾞ";
    rec.Nendo = 12;
    rec.Kishu = "2025/04/01";
    rec.Kimatu = "2026/03/31";
    rec.Tanto = 3;
    rec.Siten = 1;
    rec.SitenCnt = 4;
    rec.Bumon = 1;
    rec.BumonCnt = 5;
    rec.Siwake = 120;
    rec.TotalSiwake = 131;
    rec.VersionMajor = 10;
    rec.VersionMinor1 = 2;
    rec.VersionMinor2 = 7;
    rec.VerText = "10版";
    rec.GassanKbn = 1;
    rec.UseMyNumber = 1;
    return rec;
}

TEST_F(DescriptorTest, AFolderWithNeitherDatabaseNorDescriptorIsNoData) {
    // Starting from a full record shows that a read returning false still resets the record:
    // nothing of the previous data may remain in it.
    TDataInfomationRec rec = FullRecord();
    EXPECT_FALSE(info_.ReadIniFile({}, dir_.Path(), rec));
    EXPECT_EQ(rec, TDataInfomationRec{});
    EXPECT_FALSE(info_.ReadIniFile({}, dir_.File("no-such-folder"), rec));
}

TEST_F(DescriptorTest, ReadsEveryKey) {
    WriteDescriptor(kFullDescriptor);
    EXPECT_EQ(Read(), FullRecord());
}

// Whatever shape the file is in, it reads without failing; what is missing or no number reads
// as the default: free, not shared, 0 and empty.
TEST_F(DescriptorTest, MissingEmptyGarbledOrOlderFilesReadAsDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
        TDataInfomationRec expected;
    };
    TDataInfomationRec older;
    older.Status = 2;
    older.OpCode = 100000011;
    older.Shougou = "株式会社ミドリ工房";
    older.DataListName = "株式会社ミドリ工房";  // no list name: the company name is shown
    older.VersionMajor = 9;
    older.VersionMinor1 = 1;  // "9.1": the missing third part is 0
    TDataInfomationRec majorOnly;
    majorOnly.VersionMajor = 7;
    // A STATUS that is there but no number is no free data: an unknown state, refused.
    TDataInfomationRec noNumbers;
    noNumbers.Status = kDataUnknown;
    const Case cases[] = {
        {"empty", "", {}},
        {"only blank lines", "\r\n\r\n", {}},
        {"garbled bytes", std::string("\xff\xfe\x00\x81[[[=\x82\n]]]\x01", 14), {}},
        {"numbers that are none",
         Utf8ToCp932("[DATASTS]\r\nSTATUS=abc\r\nSHARE_STATUS=\r\n"
                     "[DATAINFO]\r\nNENDO=1x\r\nVERSION1=a.b.c\r\n"),
         noNumbers},
        {"older version",
         Utf8ToCp932("[DATASTS]\r\nSTATUS=2\r\nOPCODE=100000011\r\n"
                     "[DATAINFO]\r\nSHOUGOU=株式会社ミドリ工房\r\nVERSION1=9.1\r\n"),
         older},
        {"major only", "[DATAINFO]\r\nVERSION1=7\r\n", majorOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Descriptor(), c.bytes);
        EXPECT_EQ(Read(), c.expected);
    }
}

// An empty section name writes both sections. The file is compared as raw CP932 bytes, which also
// fixes the encoding and line ends; reading it back then shows that writer and reader agree on
// every field.
TEST_F(DescriptorTest, WritesBothSectionsInKeyOrderInShiftJis) {
    info_.WriteIniFile(dir_.Path(), {}, FullRecord());
    EXPECT_EQ(ReadFile(Descriptor()), Utf8ToCp932(kFullDescriptor));
    EXPECT_EQ(Read(), FullRecord());
}

// The holders are written only when there is one.
TEST_F(DescriptorTest, HoldersAreLeftOutWhenNobodyHoldsTheData) {
    // Only the states and codes are changed; Operator and ShareOperator keep their names in the
    // record. The writer must therefore leave out the name together with the code, and not print a
    // name merely because it is not empty.
    TDataInfomationRec rec = FullRecord();
    rec.Status = 1;
    rec.OpCode = 0;
    rec.ShareStatus = 1;
    rec.ShareOpCode = 0;
    info_.WriteIniFile(dir_.Path(), {}, rec);
    const std::string text = DescriptorText();
    EXPECT_EQ(text.substr(0, text.find("[DATAINFO]")),
              "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\nUPDATE_LOCK=1\r\n\r\n");
}

TEST_F(DescriptorTest, WritingOneSectionKeepsTheOthers) {
    WriteDescriptor(std::string(kFullDescriptor) + "\r\n[EXTRA]\r\nKEEP=1\r\n");
    // Apart from Shougou this record holds defaults, which makes visible what a write of one
    // section replaces. DATAINFO is written whole from the record and not merged key by key, so
    // SIWAKE goes from 120 to 0, while STATUS=2 and its holder survive from the file.
    TDataInfomationRec rec;
    rec.Shougou = "新しい商号";
    info_.WriteIniFile(dir_.Path(), "DATAINFO", rec);
    const TDataInfomationRec read = Read();
    EXPECT_EQ(read.Status, 2);
    EXPECT_EQ(read.Operator, "山田");
    EXPECT_EQ(read.Shougou, "新しい商号");
    EXPECT_EQ(read.Siwake, 0);
    EXPECT_NE(DescriptorText().find("[EXTRA]\r\nKEEP=1\r\n"), std::string::npos);
}

// A name with a line break must not turn into keys of its own.
TEST_F(DescriptorTest, LineBreaksInNamesCannotAddKeys) {
    // Were the break kept, the text after it would stand as a STATUS=1 line of its own and could
    // make a data in use look free. The break becomes a single blank, so "山田\nSTATUS=1" is read
    // back as one value, "山田 STATUS=1".
    TDataInfomationRec rec;
    rec.Shougou = "商号\r\nSTATUS=1";
    rec.Status = 2;
    rec.OpCode = 100000011;
    rec.Operator = "山田\nSTATUS=1";
    info_.WriteIniFile(dir_.Path(), {}, rec);
    const TDataInfomationRec read = Read();
    EXPECT_EQ(read.Status, 2);
    EXPECT_EQ(read.Operator, "山田 STATUS=1");
}

// SetStatus takes the holder from the environment and not from the file: 100000011 is replaced by
// 100000010 along with the name.
TEST_F(DescriptorTest, StatusWritesTheCurrentOperatorAndFreeingRemovesHim) {
    WriteDescriptor(kFullDescriptor);
    info_.SetStatus(dir_.Path(), 4);
    TDataInfomationRec rec = Read();
    EXPECT_EQ(rec.Status, 4);
    EXPECT_EQ(rec.OpCode, 100000010);
    EXPECT_EQ(rec.Operator, "デモ担当者");

    // Both states have to be freed before the search below. SHARE_OPCODE contains OPCODE, so a
    // share holder left in the file would be found as well.
    info_.SetStatus(dir_.Path(), 1);
    info_.SetShareStatus(dir_.Path(), 1);
    rec = Read();
    EXPECT_EQ(rec.Status, 1);
    EXPECT_EQ(rec.ShareStatus, 1);
    const std::string text = DescriptorText();
    for (const char* key : {"OPCODE", "OPERATOR"}) {
        EXPECT_EQ(text.find(key), std::string::npos) << key << "\n" << text;
    }
    EXPECT_EQ(rec.Shougou, "株式会社ベルダ商事") << "the facts stay";
}

TEST_F(DescriptorTest, ServerInstallationsWriteNoFile) {
    // With Mode 1 neither a whole write nor a state write may create the descriptor; the folder
    // has none beforehand, so its absence afterwards covers both calls.
    info_.Mode = 1;
    info_.WriteIniFile(dir_.Path(), {}, FullRecord());
    info_.SetStatus(dir_.Path(), 2);
    EXPECT_FALSE(std::filesystem::exists(Descriptor()));
}

// The selection's check of a folder whose descriptor says what state the data is in; the user
// database is only looked for, never opened, while a descriptor is there.
class FolderCheckTest : public DescriptorTest {
  protected:
    // The base class resets the environment first and the database module is created after it;
    // TearDown destroys the module again, so each test has its own.
    void SetUp() override {
        DescriptorTest::SetUp();
        db::CreateDM();
    }
    void TearDown() override { db::DestroyDM(); }
    // The content is plain text and no database, so a check that tried to open the file could not
    // succeed with it.
    void WithDatabase() { WriteFile(dir_.File("bdacc.fdb"), "not opened"); }

    test::ScriptedMessages messages_;
};

// Refusing and telling are separate results: states 0 and 10 are refused in silence, while the
// unknown 42 is refused with a box just like the known busy states.
TEST_F(FolderCheckTest, OnlyAFreeDataIsTakenInAStandAloneInstallation) {
    WithDatabase();
    struct Case {
        const char* status;
        int result;
        bool told;
    } cases[] = {
        {"STATUS=1", kFolderHasData, false},
        {"STATUS=2\r\nOPCODE=100000011\r\nOPERATOR=山田", kFolderRefused, true},
        {"STATUS=3\r\nOPCODE=100000011\r\nOPERATOR=山田", kFolderRefused, true},
        {"STATUS=9", kFolderRefused, true},
        {"STATUS=10", kFolderRefused, false},  // broken: marked in the list, not told here
        {"STATUS=0", kFolderRefused, false},
        {"STATUS=42", kFolderRefused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        WriteDescriptor(std::string("[DATASTS]\r\n") + c.status + "\r\n");
        // Shown() keeps growing over the cases, so only the difference belongs to the current one.
        const size_t before = messages_.Shown().size();
        // The path is given with a full-width blank in front and a half-width one behind; the
        // check has to trim both before it can find the folder.
        const FolderCheck check = CheckDataFolder(info_, "　" + dir_.Path() + " ", 3);
        EXPECT_EQ(check.Result, c.result);
        EXPECT_EQ(check.Told, c.told);
        EXPECT_EQ(messages_.Shown().size() - before, c.told ? 1u : 0u);
    }
}

TEST_F(FolderCheckTest, TheStateBoxNamesFolderHolderAndState) {
    WithDatabase();
    WriteDescriptor("[DATASTS]\r\nSTATUS=2\r\nOPCODE=100000011\r\nOPERATOR=山田\r\n");
    CheckDataFolder(info_, dir_.Path(), 3);
    // The count is asserted before the first message is indexed; with EXPECT the test would go on
    // and read past an empty list.
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].title, "選択データの状態");
    // The box breaks its lines with a bare \r. The holder's key 100000011 belongs to group 10000
    // and operator 11, and only the operator's part, 11, is shown.
    EXPECT_EQ(messages_.Shown()[0].text,
              "【データフォルダ】\r　" + dir_.Path() +
                  "\r\r【オペレータ】\r　11\r\r【オペレータ名】\r　山田\r\r"
                  "このデータは使用中のため処理が行えません。\r前回、異常終了した場合は情報ボタンを"
                  "押してデータの状態をクリアして下さい。");

    // Without a group the holder's key is shown whole rather than dividing by nothing.
    Env().GroupId = 0;
    WriteDescriptor("[DATASTS]\r\nSTATUS=4\r\nOPCODE=12\r\nOPERATOR=佐藤\r\n");
    CheckDataFolder(info_, dir_.Path(), 3);
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_NE(messages_.Shown()[1].text.find("【オペレータ】\r　12\r"), std::string::npos);
    EXPECT_NE(messages_.Shown()[1].text.find("このデータは保存中のため処理が行えません。"),
              std::string::npos);
}

TEST_F(FolderCheckTest, NoDatabaseEmptyPathAndUnknownInstallation) {
    // WithDatabase is not called here. The state alone would let the data through, but a free
    // descriptor does not replace the database file.
    WriteDescriptor("[DATASTS]\r\nSTATUS=1\r\n");  // a descriptor left behind without its data
    FolderCheck check = CheckDataFolder(info_, dir_.Path(), 3);
    EXPECT_EQ(check.Result, kFolderRefused);
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0].text, "このフォルダには財務データがありません。\r");

    // A path of blanks counts as empty once trimmed. With 1 as the last argument CheckDataFolder
    // throws, while CheckDataFolderVerifying answers the same arguments with a refusal, so its
    // callers need no handler for this case.
    EXPECT_EQ(CheckDataFolder(info_, " 　", 3).Result, kFolderEmptyPath);
    EXPECT_THROW(CheckDataFolder(info_, "", 1), std::runtime_error);
    EXPECT_EQ(CheckDataFolderVerifying(info_, "", 1).Result, kFolderRefused);

    // The folder is the same as above, still without a database, yet the last box now speaks of
    // the product type and no longer of missing data.
    info_.Mode = 5;
    check = CheckDataFolder(info_, dir_.Path(), 3);
    EXPECT_EQ(check.Result, kFolderRefused);
    EXPECT_EQ(messages_.Shown().back().text,
              "製品タイプ不整合のためデータを起動できませんでした。\r");
}

TEST(VersionNameTest, BuiltInRegisteredAndUnknownVersions) {
    AppEnvironment& env = test::ResetTestEnvironment();
    test::TempDir dir;
    const std::string registry = dir.File("registry.ini");
    WriteFile(registry,
              Utf8ToCp932("[SOFTWARE\\Belda]\r\n"
                          "[SOFTWARE\\Belda\\BeldaZaimu12]\r\nVersion=12.1.0\r\nType=12版\r\n"
                          "[SOFTWARE\\Belda\\BeldaKyuyo13]\r\nVersion=13.0.0\r\nType=給与\r\n"
                          "[SOFTWARE\\Belda\\beldazaimu14]\r\nVersion=14.0\r\nType=14版\r\n"
                          "[SOFTWARE\\Belda\\BeldaZaimu03]\r\nVersion=3.0.5\r\nType=別名\r\n"));
    const ProductLocation product{"SOFTWARE\\Belda", "BeldaZaimu", ""};
    // Built-in names win in the standard product: 3.0 is "11版" although the registry calls it
    // "別名", and only the partner product shows the registered name. A version known to neither
    // comes back as its numbers, such as "7.2". Version 0.5 is the evaluation version, but 0.0 is
    // not.
    struct Case {
        int major, minor1;
        std::string name, partnerName;
    } cases[] = {
        {0, 5, "評価版", "評価版"}, {1, 0, "09版", "1.0"},
        {2, 0, "10版", "2.0"},      {3, 0, "11版", "別名"},
        {12, 1, "12版", "12版"},    {13, 0, "13.0", "13.0"},  // another product's key
        {14, 0, "14.0", "14.0"},  // a version without three parts is not taken
        {7, 2, "7.2", "7.2"},       {0, 0, "0.0", "0.0"},
    };
    // The order matters: the first object is built before OemKind is set and the second after it.
    // Both are asked while OemKind is 1, so the standard names below show that the kind is taken
    // at construction and not at each call.
    const TDataInfomation standard(product, registry);
    env.OemKind = 1;
    const TDataInfomation partner(product, registry);
    for (const Case& c : cases) {
        EXPECT_EQ(standard.GetVerText(c.major, c.minor1), c.name) << c.major << "." << c.minor1;
        EXPECT_EQ(partner.GetVerText(c.major, c.minor1), c.partnerName)
            << c.major << "." << c.minor1;
    }
    EXPECT_EQ(standard.Versions().Count(), 4);
}

}  // namespace
}  // namespace kerna
