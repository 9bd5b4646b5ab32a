// The data selection's rules without a window or database: the full-width folding of the name
// filter, the five filters, the stored sort column, the function keys and hints under
// processing type 3, the keys and timing of the incremental search, the lock column's click, and
// the order of the version list.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "selection/DataKensaku.h"
#include "selection/DataListFilter.h"
#include "selection/DataSentaku.h"
#include "selection/FullWidth.h"
#include "selection/FunctionKeys.h"
#include "selection/IncrementalSearch.h"
#include "selection/SeihinVersionList.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestInstallation.h"

namespace kerna {
namespace {

// A kana and its half-width voiced mark are two characters that become one: "ﾍﾞﾙﾀﾞ" has five and
// folds to the three of "ベルダ". Latin letters end in full-width capitals whatever their width or
// case, and the blank is widened too.
TEST(FullWidthTest, WidensAsciiAndKanaJoinsVoicedMarksAndFoldsLatinLetters) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc XYZ", "ＡＢＣ　ＸＹＺ"},
        {"ａｂｃ", "ＡＢＣ"},
        {"123-4", "１２３－４"},
        {"ﾍﾞﾙﾀﾞ", "ベルダ"},
        {"ﾊﾟﾝ ｳﾞｧ", "パン　ヴァ"},
        {"ｱﾞ", "ア゛"},  // a mark that joins nothing stays a mark of its own
        {"ｯﾞ", "ッ゛"},
        {"株式会社ベルダ", "株式会社ベルダ"},
        {"ｰ｡｢｣､･", "ー。「」、・"},
        {"", ""},
    };
    for (const auto& [text, folded] : cases) EXPECT_EQ(FullWidthFolded(text), folded) << text;
}

// Sets just the fields that the filters in these tests look at; the rest of the row keeps its
// defaults.
TDataListRec Row(int dataType, int codeType, const std::string& name, const std::string& code,
                 int tanto, int major, int minor1) {
    TDataListRec row;
    row.DATATYPE = dataType;
    row.CODETYPE = codeType;
    row.ENTTEXT = name;
    row.DATACODE = code;
    row.TANTOU = tanto;
    row.VER_MAJOR = major;
    row.VER_MINOR1 = minor1;
    return row;
}

// A condition record that is switched on but asks for nothing yet. The tests set one field at a
// time, so a refused row can be traced to that field.
TDataKensakuRec Active() {
    TDataKensakuRec c;
    c.Active = 1;
    return c;
}

TEST(DataListFilterTest, EachConditionAsItsRuleSays) {
    // The version numbers are chosen for their order: 10.2, 4.9 and 5.10 sort differently as text
    // than as numbers.
    const TDataListRec corporation = Row(1, 1, "ベルダ商事 第12期", "AB0012", 3, 10, 2);
    const TDataListRec medical = Row(3, 1, "あおば会", "00000004", 1, 10, 2);
    const TDataListRec individual = Row(2, 3, "こむぎ屋", "00000005", 2, 10, 2);
    const TDataListRec old = Row(1, 1, "旧データ", "", 0, 4, 9);
    const TDataListRec five = Row(1, 1, "五版", "", 0, 5, 10);

    // The value -13 accepts two kinds, 1 and 3, and refuses kind 2. The other DataType used here,
    // 2, names a single kind.
    TDataKensakuRec corporations = Active();
    corporations.DataType = -13;
    EXPECT_TRUE(RowMatches(corporations, corporation));
    EXPECT_TRUE(RowMatches(corporations, medical));
    EXPECT_FALSE(RowMatches(corporations, individual));
    EXPECT_FALSE(RowMatches(corporations, TDataListRec{}));  // a free area has no kind

    // Conditions are joined by "and". With CodeType unset the kind alone decides; with CodeType 1
    // the kind still fits, but the row's code type 3 makes it fail.
    TDataKensakuRec clinic = Active();
    clinic.DataType = 2;
    EXPECT_TRUE(RowMatches(clinic, individual));
    clinic.CodeType = 3;
    EXPECT_TRUE(RowMatches(clinic, individual));
    clinic.CodeType = 1;
    EXPECT_FALSE(RowMatches(clinic, individual));

    // The name typed in half-width kana finds the full-width name, and the full-width digits of
    // "第１２" find "第12期" in the middle of it, so width must not matter on either side and a part of
    // the name is enough.
    TDataKensakuRec name = Active();
    name.Name = "ﾍﾞﾙﾀﾞ";
    EXPECT_TRUE(RowMatches(name, corporation));
    EXPECT_FALSE(RowMatches(name, medical));
    name.Name = "第１２";
    EXPECT_TRUE(RowMatches(name, corporation));

    TDataKensakuRec tanto = Active();
    tanto.Tanto = 3;
    EXPECT_TRUE(RowMatches(tanto, corporation));
    EXPECT_FALSE(RowMatches(tanto, medical));

    // In this mode only the first number counts: "5" takes 5.10 and leaves 4.9 out.
    TDataKensakuRec major = Active();
    major.Version = "5";
    major.VersionMode = kVersionMajor;
    EXPECT_FALSE(RowMatches(major, old));
    EXPECT_TRUE(RowMatches(major, five));
    // The parts are compared as numbers, one after the other. Row 5.10 passes "5.1" since 10 is
    // not below 1, and fails "5.11" since 10 is below 11; a comparison as decimals would take 5.10
    // and 5.1 for equal.
    TDataKensakuRec more = Active();
    more.Version = "5.1";
    more.VersionMode = kVersionAtLeast;
    EXPECT_TRUE(RowMatches(more, five));  // 5.10 is not below 5.1
    EXPECT_FALSE(RowMatches(more, old));
    more.Version = "5.11";
    EXPECT_FALSE(RowMatches(more, five));
    more.Version = "9.0";  // as text "10.2" would be below "9.0"
    EXPECT_TRUE(RowMatches(more, corporation));
    EXPECT_FALSE(RowMatches(more, five));
    // VersionMode is left at its default here, which asks for the same version: "10.2" takes the
    // row with 10 and 2.
    TDataKensakuRec exact = Active();
    exact.Version = "10.2";
    EXPECT_TRUE(RowMatches(exact, corporation));
    EXPECT_FALSE(RowMatches(exact, five));

    // The code is trimmed and compared without regard to case, and a part of it is enough: " ab00
    // " finds "AB0012".
    TDataKensakuRec code = Active();
    code.Code = " ab00 ";
    EXPECT_TRUE(RowMatches(code, corporation));
    EXPECT_FALSE(RowMatches(code, medical));

    // The same condition refused this row above while it was active; switched off, it lets every
    // row asked about through without looking at its fields.
    TDataKensakuRec off = corporations;
    off.Active = 0;
    EXPECT_TRUE(RowMatches(off, individual));
}

// The whole name is compared, not its beginning: "空き領域2" starts like a free area but is a name
// that a user may have given.
TEST(DataListFilterTest, FreeAreasByName) {
    for (const char* name : {"", "空き領域", "新しい領域"}) {
        TDataListRec row;
        row.ENTTEXT = name;
        EXPECT_TRUE(IsFreeArea(row)) << name;
    }
    TDataListRec named;
    named.ENTTEXT = "空き領域2";
    EXPECT_FALSE(IsFreeArea(named));
}

// The two numberings differ by more than a shift: stored 1 to 5 are grid 2 to 6, while stored 6 is
// grid 1. Each pair is checked both ways, since a column saved and loaded again has to come back
// as the same column.
TEST(DataKensakuTest, StoredSortColumnsNumberTheGridColumnsDifferently) {
    const std::pair<int, int> storedToGrid[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4},
                                                {4, 5}, {5, 6}, {6, 1}};
    for (const auto& [stored, grid] : storedToGrid) {
        EXPECT_EQ(GridSortColumn(stored), grid) << stored;
        EXPECT_EQ(StoredSortCol(grid), stored) << grid;
    }
    // A stored number outside 0 to 6 means no sort column, so an odd value in the settings cannot
    // point at a column that does not exist.
    EXPECT_EQ(GridSortColumn(7), kNoSortColumn);
    EXPECT_EQ(GridSortColumn(-1), kNoSortColumn);
    EXPECT_EQ(StoredSortCol(kNoSortColumn), kNoSortColumn);
}

// Column 1 breaks the pattern with kind 7; columns 2 to 6 use their own number. No sort column and
// column 0 both give kind 1.
TEST(DataKensakuTest, SortKindOfEachColumn) {
    const std::pair<int, int> kinds[] = {
        {kNoSortColumn, 1}, {0, 1}, {1, 7}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    for (const auto& [column, kind] : kinds) EXPECT_EQ(SortKindOfColumn(column), kind) << column;
}

// The version list of the search dialog: the built-in entries, then the registered ones in the
// store's order; sorted by major and minor1 either way, and with keepFirst the first entry (a
// fixed first line) stays on top.
TEST(SeihinVersionListTest, SortsByMajorThenMinorKeepingTheFirstWhenAsked) {
    test::TempDir dir;
    const std::string registry = dir.File("registry.ini");
    test::TestInstallation::WriteSjis(
        registry,
        "[SOFTWARE\\Belda]\r\n"
        "[SOFTWARE\\Belda\\BeldaZaimu12]\r\nVersion=5.0.0\r\nType=13版\r\n"
        "[SOFTWARE\\Belda\\BeldaZaimu07]\r\nVersion=0.5.0\r\nType=評価\r\n"
        "[SOFTWARE\\Belda\\BeldaZaimu10b]\r\nVersion=2.1.0\r\nType=10版改\r\n");
    const ProductLocation product{"SOFTWARE\\Belda", "BeldaZaimu", {}};
    TSeihinVersionList list;
    list.LoadVersions(product, registry, false);
    using Names = std::vector<std::string>;
    ASSERT_EQ(list.Names(), (Names{"09版", "10版", "11版", "13版", "評価", "10版改"}));
    list.SortVersions(false, false);
    EXPECT_EQ(list.Names(), (Names{"評価", "09版", "10版", "10版改", "11版", "13版"}));
    list.SortVersions(true, false);
    EXPECT_EQ(list.Names(), (Names{"13版", "11版", "10版改", "10版", "09版", "評価"}));
    list.LoadVersions(product, registry, false);
    list.SortVersions(true, true);
    EXPECT_EQ(list.Names(), (Names{"09版", "13版", "11版", "10版改", "10版", "評価"}));
    list.SortVersions(false, true);
    EXPECT_EQ(list.Names(), (Names{"09版", "評価", "10版", "10版改", "11版", "13版"}));
}

// A key that is off keeps its label and loses the text after the colon, as in "F1:". KeyIsOn reads
// the state from the caption, so captions and working keys cannot drift apart.
TEST(FunctionKeysTest, TypeThreeLeavesOnlyEscAndChoosing) {
    FunctionKeyState state;
    state.SyoriType = 3;
    const FunctionKeyCaptions keys = MakeFunctionKeyCaptions(state);
    const FunctionKeyCaptions expected{
        "ESC:ｷｬﾝｾﾙ", "F1:", "F2:", "F3:", "F4:", "F5:", "F6:", "F7:", "F8:", "F12:選択"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(KeyIsOn(keys[kKeyEsc]));
    EXPECT_FALSE(KeyIsOn(keys[kKeyF1]));

    // The same state object is changed step by step, so Mode 1 still holds when SyoriType becomes
    // 2.
    state.SyoriType = 0;
    state.Mode = 1;
    EXPECT_EQ(MakeFunctionKeyCaptions(state)[kKeyF4], "F4:領域追加");
    state.SyoriType = 2;
    EXPECT_EQ(MakeFunctionKeyCaptions(state)[kKeyF3], "F3:");
}

TEST(FunctionKeysTest, ChoosingIsOffForABrokenRowAStillGridAndAnUnfetchedSharedRow) {
    FunctionKeyState base;
    base.SyoriType = 3;
    base.AutoCheckShown = true;
    // Each case changes a fresh copy of the base state, so one blocker never carries over to the
    // next. A shared row that is not fetched blocks F12 unless KyoyuDataAuto is set or Mode is 1.
    struct Case {
        const char* what;
        void (*change)(FunctionKeyState&);
        bool on;
    } cases[] = {
        {"plain", [](FunctionKeyState&) {}, true},
        {"broken", [](FunctionKeyState& s) { s.RowBroken = true; }, false},
        {"grid off", [](FunctionKeyState& s) { s.GridResponds = false; }, false},
        {"shared", [](FunctionKeyState& s) { s.RowSharedNotFetched = true; }, false},
        {"shared, automatic",
         [](FunctionKeyState& s) {
             s.RowSharedNotFetched = true;
             s.KyoyuDataAuto = true;
         },
         true},
        {"shared, server",
         [](FunctionKeyState& s) {
             s.RowSharedNotFetched = true;
             s.Mode = 1;
         },
         true},
    };
    for (const Case& c : cases) {
        FunctionKeyState state = base;
        c.change(state);
        const std::string f12 = MakeFunctionKeyCaptions(state)[kKeyF12];
        EXPECT_EQ(f12, c.on ? "F12:選択" : "F12:") << c.what;
    }
}

TEST(FunctionKeysTest, HintAreaShowsTheTextAfterTheBar) {
    // A hint carries two texts in one string, the short one before the bar and the long one after
    // it. LongHint returns what follows the bar, or the whole text when there is no bar.
    const std::string shortHint = "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。";
    EXPECT_EQ(GridHint(1), shortHint + "|" + shortHint + "\r\n空白行は選択できません。");
    EXPECT_EQ(LongHint(GridHint(1)), shortHint + "\r\n空白行は選択できません。");
    EXPECT_NE(LongHint(GridHint(0)).find("［共有保管］をｸﾘｯｸします。"), std::string::npos);
    EXPECT_NE(LongHint(GridHint(2)).find("［F5］を、"), std::string::npos);
    EXPECT_EQ(LongHint("no bar"), "no bar");
}

// The digits of the main keys and of the number pad give the same characters. The colon at 186 and
// the caret at 222 follow the Japanese keyboard layout. The keys just outside the ranges, such as
// 47, 91 and 227, give 0, which means no search character.
TEST(IncrementalSearchTest, VirtualKeysBecomeCharacters) {
    const std::pair<int, char> keys[] = {
        {48, '0'},  {57, '9'},  {65, 'A'},   {90, 'Z'},  {96, '0'},  {105, '9'},
        {106, '*'}, {107, '+'}, {108, ','},  {109, '-'}, {110, '.'}, {111, '/'},
        {186, ':'}, {187, ';'}, {188, ','},  {189, '-'}, {190, '.'}, {191, '/'},
        {192, '@'}, {219, '['}, {220, '\\'}, {221, ']'}, {222, '^'}, {226, '\\'},
        {13, 0},    {32, 0},    {112, 0},    {47, 0},    {91, 0},    {227, 0}};
    for (const auto& [vk, c] : keys) EXPECT_EQ(SearchCharOfKey(vk), c) << vk;
}

// AddKey returns the time to wait in milliseconds, and 0 for a key that is no character and adds
// nothing. Two digits and six letters make 8 characters, still shown; the ninth hides the text.
TEST(IncrementalSearchTest, FirstKeyWaitsHalfASecondFurtherKeysASecondAndLongTextIsHidden) {
    TIncrementalSearch search;
    EXPECT_EQ(search.AddKey(13), 0);
    EXPECT_FALSE(search.Shown());
    EXPECT_EQ(search.AddKey('1'), 500);
    EXPECT_EQ(search.AddKey('2'), 1000);
    EXPECT_EQ(search.Text(), "12");
    EXPECT_TRUE(search.Shown());
    for (int i = 0; i < 6; ++i) search.AddKey('A');
    EXPECT_TRUE(search.Shown());  // 8 characters
    search.AddKey('B');
    EXPECT_FALSE(search.Shown());
    search.Clear();
    EXPECT_EQ(search.Text(), "");
}

// The code must begin with the text, ignoring case: from row 4 the search for "12" passes over
// "AB12" and wraps to "1200", and "9" finds nothing although "1299" contains it. The focused row
// is tried last, so pressing on moves through the matches. A focus of -1 starts at the first row.
TEST(IncrementalSearchTest, FindsTheNextRowAfterTheFocusedOneAndWrapsAround) {
    const std::vector<std::string> codes{"1200", "0001", "12ab", "", "1299", "AB12"};
    EXPECT_EQ(FindCodeRow(codes, 0, "12"), 2);
    EXPECT_EQ(FindCodeRow(codes, 2, "12"), 4);
    EXPECT_EQ(FindCodeRow(codes, 4, "12"), 0);   // wraps to the first row
    EXPECT_EQ(FindCodeRow(codes, 0, "12A"), 2);  // ignoring case
    EXPECT_EQ(FindCodeRow(codes, 3, "ab"), 5);
    EXPECT_EQ(FindCodeRow(codes, 5, "AB12"), 5);  // the focused row itself last
    EXPECT_EQ(FindCodeRow(codes, -1, "0"), 1);
    EXPECT_EQ(FindCodeRow(codes, 0, "9"), -1);
    EXPECT_EQ(FindCodeRow({}, -1, "1"), -1);
}

// The state is judged before the owner: status 10 is refused even for one's own lock. With status
// 1, 2 or 3 the lock's holder decides: 0 locks, one's own number unlocks and another's is refused.
// A row with status 1 may still carry one's own lock, and the click takes it off.
TEST(LockClickTest, LocksFreeRowsUnlocksOwnLocksAndRefusesOthersAndOtherStates) {
    constexpr int kMe = 10;
    const struct {
        int status;
        int dataLock;
        LockClick expected;
    } cases[] = {
        {1, 0, LockClick::Lock},         {2, 0, LockClick::Lock},
        {3, kMe, LockClick::Unlock},     {1, kMe, LockClick::Unlock},
        {3, 11, LockClick::HeldByOther}, {0, 0, LockClick::WrongState},
        {4, 0, LockClick::WrongState},   {10, kMe, LockClick::WrongState},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideLockClick(c.status, c.dataLock, kMe), c.expected)
            << c.status << "/" << c.dataLock;
    }
}

}  // namespace
}  // namespace kerna
