/*
 * Checks reading and writing of Shift_JIS INI files by running IniFile against real files in a
 * temporary folder. A test lays down bytes, calls the reader or writer, then compares the values
 * read back or the whole file text, since unrelated lines must stay as they were. Callers pass and
 * get UTF-8; the file holds code page 932. Reads answer missing or damaged content with defaults,
 * while a write that cannot be done throws. The last tests use inode numbers and file times to
 * tell when a file is replaced and when it must be loaded again.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/IniFile.h"
#include "common/Sjis.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A file in Shift_JIS with CR LF lines, as the suite's programs leave them.
class IniFileTest : public ::testing::Test {
  protected:
    // The literals in this source are UTF-8, so the text is converted before it reaches the disk.
    // Line breaks are written as given, which lets a test mix LF and CR LF.
    std::string WriteSjis(const std::string& name, const std::string& utf8Text) {
        const std::string path = dir_.File(name);
        WriteFile(path, Utf8ToCp932(utf8Text));
        return path;
    }
    // Decodes the whole file strictly, so a test whose file holds broken Shift_JIS has to compare
    // the bytes of ReadFile instead.
    std::string FileText(const std::string& path) { return Cp932ToUtf8(ReadFile(path)); }

    // GoogleTest builds a new fixture for each test, so file names may repeat between tests
    // without clashing.
    TempDir dir_;
};

TEST_F(IniFileTest, MissingFileReadsDefaults) {
    const IniFile ini(dir_.File("none.ini"));
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(ini.ReadString("A", "B", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("A", "B", 7), 7);
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_FALSE(ini.ValueExists("A", "B"));
}

// Section and key names match without regard to ASCII case, blanks around a name or value are
// dropped, and one pair of single or double quotes is taken off. Blanks inside the quotes stay,
// which is how a value can begin or end with one.
TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
    const IniFile ini(WriteSjis("a.ini",
                                "; 会社の設定\r\n"
                                "[Zaimu]\r\n"
                                "AppTitle=Orvex財務\r\n"
                                "  HomeDir =  Maker\\Belda  \r\n"
                                "Quoted=\"  spaced  \"\r\n"
                                "Single='x'\r\n"
                                "Empty=\r\n"
                                "科目名=現金\r\n"
                                "Dup=first\r\n"
                                "Dup=second\r\n"
                                "\r\n"
                                "[会社]\r\n"
                                "名前=㈱テスト　\r\n"));
    EXPECT_EQ(ini.ReadString("ZAIMU", "apptitle"), "Orvex財務");
    EXPECT_EQ(ini.ReadString("zaimu", "HOMEDIR"), "Maker\\Belda");
    EXPECT_EQ(ini.ReadString("Zaimu", "Quoted"), "  spaced  ");
    EXPECT_EQ(ini.ReadString("Zaimu", "Single"), "x");
    // A key that is present with nothing after the equals sign gives the empty text; the default
    // is for a missing key.
    EXPECT_EQ(ini.ReadString("Zaimu", "Empty", "def"), "");
    EXPECT_EQ(ini.ReadString("Zaimu", "科目名"), "現金");
    // Of two lines with the same key the first one wins.
    EXPECT_EQ(ini.ReadString("Zaimu", "Dup"), "first");
    // A full-width blank is part of the value, not a blank to trim.
    EXPECT_EQ(ini.ReadString("会社", "名前"), "㈱テスト　");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zaimu", "会社"}));
    EXPECT_TRUE(ini.ValueExists("zaimu", "empty"));
    EXPECT_FALSE(ini.ValueExists("zaimu", "missing"));
}

// The default of -1 comes back whenever the whole value is not a number that fits an int: "12abc"
// is not read as 12, and 99999999999 is too large for 32 bits. Hex is taken with either prefix, so
// $1F gives 31 and 0x10 gives 16.
TEST_F(IniFileTest, ReadsIntegersWithTheirDefault) {
    const IniFile ini(WriteSjis("n.ini",
                                "[N]\r\nplain=120\r\nneg=-5\r\nhex=$1F\r\nhex2=0x10\r\n"
                                "junk=12abc\r\nempty=\r\nbig=99999999999\r\nspace= 42 \r\n"));
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 120}, {"neg", -5}, {"hex", 31},   {"hex2", 16},    {"junk", -1},
        {"empty", -1},  {"big", -1}, {"space", 42}, {"missing", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("N", c.key, -1), c.expected) << c.key;
}

// "ア" is 83 41 and "ヂ" is 83 61: a per-byte case fold would make them one name.
TEST_F(IniFileTest, FoldsOnlyAsciiLettersOfShiftJisNames) {
    // There is no file yet; the first write creates it.
    IniFile ini(dir_.File("k.ini"));
    ini.WriteString("セクション", "ア", "a");
    ini.WriteString("セクション", "ヂ", "b");
    ini.WriteString("ア", "key", "in a");
    ini.WriteString("ヂ", "key", "in di");
    EXPECT_EQ(ini.ReadString("セクション", "ア"), "a");
    EXPECT_EQ(ini.ReadString("セクション", "ヂ"), "b");
    EXPECT_EQ(ini.ReadString("ア", "KEY"), "in a");
    EXPECT_EQ(ini.ReadString("ヂ", "Key"), "in di");
    ini.WriteString("セクション", "アKey", "mixed");
    // Hiragana and katakana spellings are different names, so this section is not found and the
    // result is the empty default.
    EXPECT_EQ(ini.ReadString("せくしょん", "ア"), "");
    // Inside a mixed name the ASCII part still folds, while the double-byte character before it
    // has to match exactly.
    EXPECT_EQ(ini.ReadString("セクション", "アkEY"), "mixed");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"セクション", "ア", "ヂ"}));
}

// The expected text shows what a write may touch. The line of the changed key is rebuilt from the
// spelling in the file without its blanks, so "B = 2" becomes "B=二" and the tab before KOMONSAKI
// goes. A new key is placed after the last filled line of its section, before the blank line: C=3
// follows A=1. A new section goes to the end, after a blank line, and "X=y" first gets the line
// break it lacked.
TEST_F(IniFileTest, WriteUpdatesOneKeyAndLeavesTheRestAsItWas) {
    const std::string other =
        "; kept for the tax program\r\n"
        "[ HOJINZEI ]\r\n"
        "DATA = 1,2,3 ; not a comment\r\n"
        "\tKOMONSAKI=株式会社ケルナ\r\n"
        "a line without equals\r\n"
        "\r\n"
        "\r\n";
    const std::string path = WriteSjis("Kerna.ini",
                                       "[OTHERKIND]\r\n"
                                       "B = 2\r\n"
                                       "A=1\r\n"
                                       "\r\n" +
                                           other +
                                           "[LAST]\n"
                                           "X=y");
    IniFile ini(path);
    ini.WriteString("otherkind", "b", "二");
    ini.WriteString("OTHERKIND", "C", "3");
    ini.WriteString("NEW", "K", "v");
    ini.WriteString("hojinzei", "KOMONSAKI", "新商事");

    EXPECT_EQ(FileText(path),
              "[OTHERKIND]\r\nB=二\r\nA=1\r\nC=3\r\n\r\n"
              "; kept for the tax program\r\n[ HOJINZEI ]\r\nDATA = 1,2,3 ; not a comment\r\n"
              "KOMONSAKI=新商事\r\na line without equals\r\n\r\n\r\n"
              "[LAST]\nX=y\r\n\r\n[NEW]\r\nK=v\r\n");
    // A semicolon starts a comment at the beginning of a line, not inside a value.
    EXPECT_EQ(ini.ReadString("HOJINZEI", "DATA"), "1,2,3 ; not a comment");
}

// Edits on both sides of a foreign section must not tidy it: its indentation, the blanks around
// its value, its comment and its two trailing blank lines all have to survive.
TEST_F(IniFileTest, OtherSectionsSurviveByteForByte) {
    const std::string other = "[HOJINZEI]\r\n  DATA =  x \r\n;c\r\n\r\n\r\n";
    const std::string path = WriteSjis("o.ini", "[A]\nK=1\n\n" + other + "[Z]\r\nQ=1\r\n");
    IniFile ini(path);
    ini.WriteString("A", "K", "2");
    ini.WriteString("Z", "R", "3");
    // R was added after Q before Q goes, so the section keeps a key throughout.
    ini.DeleteKey("Z", "Q");
    // Erasing takes the heading, the keys and the blank line that followed them, so the file now
    // begins with the next section.
    ini.EraseSection("A");
    EXPECT_EQ(FileText(path), other + "[Z]\r\nR=3\r\n");
}

TEST_F(IniFileTest, WriteCreatesTheFileButNotItsFolder) {
    const std::string path = dir_.File("new.ini");
    IniFile ini(path);
    ini.WriteInteger("APPLICATION", "WIDTH", 1024);
    ini.WriteString("LOCAL", "SYSDIR", "/data/会社");
    EXPECT_TRUE(ini.Exists());
    // The first section starts at the top of the file; the blank line is put only between
    // sections.
    EXPECT_EQ(FileText(path),
              "[APPLICATION]\r\nWIDTH=1024\r\n\r\n[LOCAL]\r\nSYSDIR=/data/会社\r\n");

    IniFile nowhere(dir_.File("missing/folder/x.ini"));
    // A missing folder is an error for the caller. Creating it silently would leave a settings
    // file in a mistyped place.
    EXPECT_THROW(nowhere.WriteString("A", "B", "C"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("missing")));
}

// Two objects on one path stand for two programs sharing the file. Neither may answer from an old
// copy.
TEST_F(IniFileTest, EachCallSeesTheFileAsItIsNow) {
    const std::string path = dir_.File("shared.ini");
    IniFile first(path);
    IniFile second(path);
    first.WriteString("S", "A", "1");
    EXPECT_EQ(second.ReadString("S", "A"), "1");
    second.WriteString("S", "B", "2");
    // This object last wrote before B was added. The save must start from the file's present
    // content, or B would be lost.
    first.WriteString("S", "A", "3");
    EXPECT_EQ(second.ReadString("S", "B"), "2");
    EXPECT_EQ(second.ReadString("S", "A"), "3");
}

// Erasing a section removes its heading, while deleting its last key leaves the heading in the
// file. Both are then reported as not existing.
TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    const std::string path = WriteSjis("e.ini",
                                       "[DATABASE]\r\nX=1\r\n\r\n[KEEP]\r\nA=1\r\nB=2\r\n\r\n"
                                       "[EMPTIED]\r\nZ=1\r\n");
    IniFile ini(path);
    ini.EraseSection("database");
    ini.DeleteKey("keep", "a");
    ini.DeleteKey("emptied", "z");
    EXPECT_FALSE(ini.SectionExists("DATABASE"));
    EXPECT_TRUE(ini.SectionExists("KEEP"));
    // A section without keys does not count as existing, as the profile readers see it.
    EXPECT_FALSE(ini.SectionExists("EMPTIED"));
    EXPECT_EQ(ini.ReadSectionValues("KEEP"),
              (std::vector<std::pair<std::string, std::string>>{{"B", "2"}}));
    EXPECT_EQ(FileText(path), "[KEEP]\r\nB=2\r\n\r\n[EMPTIED]\r\n");

    IniFile absent(dir_.File("absent.ini"));
    // Removing something from a file that is not there succeeds quietly and must not create an
    // empty file.
    absent.EraseSection("DATABASE");
    absent.DeleteKey("A", "B");
    EXPECT_FALSE(absent.Exists());
}

// Keys come in the order of their lines, not sorted, and a key with an empty value is listed too.
TEST_F(IniFileTest, ReadSectionValuesInFileOrder) {
    const IniFile ini(WriteSjis("v.ini", "[LOCAL]\r\nZ=1\r\nHOSTNAME=\r\nA= 現金 \r\n"));
    EXPECT_EQ(ini.ReadSectionValues("local"), (std::vector<std::pair<std::string, std::string>>{
                                                  {"Z", "1"}, {"HOSTNAME", ""}, {"A", "現金"}}));
    EXPECT_TRUE(ini.ReadSectionValues("none").empty());
}

// Each damaged content goes through the same round: read, list everything, write one key and read
// it back. The checks accept several values because the point is that nothing throws and nothing
// half decoded comes out.
TEST_F(IniFileTest, GarbledFilesReadAsDefaultsAndNeverCrash) {
    const char withNuls[] = "[S]\r\nK=ok\r\n\0\0[T]\r\nK=v\r\n";
    // 7919 is odd, so each run of 256 steps passes through all byte values once. The content is
    // the same on every run, which keeps a failure repeatable.
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
    const std::string cases[] = {
        junk,
        std::string(withNuls, sizeof withNuls - 1),
        "[S]\r\nK=\x81\r\n",
        "[S]\r\nK=\xFF\xFF\r\n",
        "[S\r\nK=v\r\n",
        "\xEF\xBB\xBF[S]\r\nK=\x8D\xE0\r\n",
    };
    for (const auto& bytes : cases) {
        const std::string path = dir_.File("junk.ini");
        WriteFile(path, bytes);
        IniFile ini(path);
        const std::string value = ini.ReadString("S", "K", "def");
        // The default fits a value that cannot be decoded or a section that is not recognised. The
        // other two are the values the readable rows really contain.
        EXPECT_TRUE(value == "def" || value == "ok" || value == "財") << value;
        // None of the accepted texts is a number, so the integer reader has to fall back in each
        // case.
        EXPECT_EQ(ini.ReadInteger("S", "K", 5), 5);
        // The results are dropped on purpose: it is enough that each section the reader lists can
        // also be read without an exception.
        for (const auto& section : ini.ReadSections()) ini.ReadSectionValues(section);
        // Damage elsewhere in the file must not block a write, nor hide the new value from the
        // next read.
        ini.WriteString("S", "K", "new");
        EXPECT_EQ(ini.ReadString("S", "K"), "new");
    }
    EXPECT_EQ(IniFile(WriteSjis("sjis.ini", "[S]\r\nK=v\r\n")).ReadString("S", "K", "x"), "v");
    WriteFile(dir_.File("bad.ini"), "[S]\r\nK=\x81\r\nL=ok\r\n");
    const IniFile bad(dir_.File("bad.ini"));
    // One undecodable value costs its own key alone; the line after it still reads.
    EXPECT_EQ(bad.ReadString("S", "K", "def"), "def");
    EXPECT_EQ(bad.ReadString("S", "L", "def"), "ok");
}

// Found by fuzz/fuzz_ini: in each file the writer and the reader disagreed about which
// section a line belongs to, or the write ran into another line, so a written key read back
// wrong or another key changed.
TEST_F(IniFileTest, WritesAgreeWithReadsInFilesOfAnyShape) {
    // The last line without a line break: a key added after it starts a line of its own.
    WriteFile(dir_.File("end.ini"), "[S]\r\nK=v");
    IniFile end(dir_.File("end.ini"));
    end.WriteString("S", "L", "w");
    // Had the new key been appended straight to the unfinished last line, K would read as "vL=w".
    EXPECT_EQ(end.ReadString("S", "K"), "v");
    EXPECT_EQ(end.ReadString("S", "L"), "w");

    // A section opened but not closed is no line at all: its keys stay in the section above.
    WriteFile(dir_.File("open.ini"), "[S]\r\nK=v\r\n[T\r\nL=w\r\n");
    IniFile open(dir_.File("open.ini"));
    EXPECT_EQ(open.ReadSections(), std::vector<std::string>{"S"});
    EXPECT_EQ(open.ReadString("S", "L"), "w");
    open.WriteString("S", "L", "x");
    EXPECT_EQ(open.ReadString("S", "L"), "x");

    // A NUL byte reads as a blank, in the writer too.
    const char nul[] = "[A\0B]\r\nK=v\r\n";
    WriteFile(dir_.File("nul.ini"), std::string(nul, sizeof nul - 1));
    IniFile withNul(dir_.File("nul.ini"));
    EXPECT_EQ(withNul.ReadSections(), std::vector<std::string>{"A B"});
    withNul.DeleteKey("A B", "K");
    EXPECT_FALSE(withNul.ValueExists("A B", "K"));
    withNul.WriteString("A B", "K", "w");
    // The writer has to find the heading that is already there by its blank-for-NUL name;
    // otherwise a second "A B" section would be listed.
    EXPECT_EQ(withNul.ReadSections(), std::vector<std::string>{"A B"});
    EXPECT_EQ(withNul.ReadString("A B", "K"), "w");
}

TEST_F(IniFileTest, ValueWithLineBreaksStaysOnItsLine) {
    const std::string path = WriteSjis("v.ini", "[S]\r\nK=v\r\n[T]\r\nL=keep\r\n");
    IniFile ini(path);
    // Written as it stands, this value would open a second [T] section and plant L and M in it.
    ini.WriteString("S", "K", "会社\r\n[T]\r\nL=taken\nM=1\r");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "T"}));
    // CR and LF each become one blank, so a CR LF pair leaves two. The blank from the final CR is
    // trimmed on reading.
    EXPECT_EQ(ini.ReadString("S", "K"), "会社  [T]  L=taken M=1");
    EXPECT_EQ(ini.ReadString("T", "L"), "keep");
    EXPECT_FALSE(ini.ValueExists("T", "M"));
}

// Text is encoded before anything is saved, so a refused key, value or section name leaves the old
// bytes in place.
TEST_F(IniFileTest, UnwritableTextIsRefusedBeforeTheFileChanges) {
    const std::string path = WriteSjis("u.ini", "[S]\r\nK=v\r\n");
    IniFile ini(path);
    EXPECT_THROW(ini.WriteString("S", "K", "😀"), EncodingError);
    // 余 is 0x97 0x5D in Shift_JIS: its second byte would close the section line.
    EXPECT_THROW(ini.WriteString("余", "K", "v"), EncodingError);
    EXPECT_EQ(ReadFile(path), "[S]\r\nK=v\r\n");
    // A read with a name that Shift_JIS cannot hold finds nothing and gives the default; the
    // exception is for writes.
    EXPECT_EQ(ini.ReadString("😀", "K", "def"), "def");
}

// The save puts a new file in the old one's place, so the permissions do not carry over by
// themselves.
TEST_F(IniFileTest, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    const std::string path = WriteSjis("p.ini", "[S]\r\nK=v\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    IniFile ini(path);
    ini.WriteString("S", "K", "w");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A folder in the file's place: the save fails and leaves neither a stub nor a temp file.
    const std::string blocked = dir_.File("blocked.ini");
    // The subfolder makes the blocking folder non-empty, and finding it afterwards shows that the
    // failed save removed nothing.
    std::filesystem::create_directories(blocked + "/inside");
    IniFile cannot(blocked);
    EXPECT_THROW(cannot.WriteString("S", "K", "v"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        (void)entry;
        ++entries;
    }
    // The two are p.ini and blocked.ini; a temporary file left by either save would make it three.
    EXPECT_EQ(entries, 2);
}

// The inode number tells whether the file was replaced. Writing the value already stored must not
// save, even with names in another case, while a real change must bring a new inode.
TEST_F(IniFileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    const std::string path = WriteSjis("same.ini", "[S]\r\nK=v\r\n");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    IniFile ini(path);
    ini.WriteString("s", "k", "v");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFile(path), "[S]\r\nK=v\r\n");

    ini.WriteString("S", "K", "w");
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFile(path), "[S]\r\nK=w\r\n");
}

// A file that has not changed for a while is not read again while stat shows it unchanged;
// every way another writer can change it must still be seen, even one that keeps the size and
// puts the time back.
TEST_F(IniFileTest, ASettledFileChangedByAnotherWriterIsReadAgain) {
    // apply alters the file behind the reader's back, value is what K must then read, and how
    // names the case when a check fails.
    struct Change {
        const char* how;
        std::function<void(const std::string& path)> apply;
        const char* value;
    };
    const std::vector<Change> changes = {
        {"rewritten in place, same size, time put back",
         [](const std::string& path) {
             // The old times are taken before the rewrite, since WriteFile moves them.
             struct stat old {};
             ASSERT_EQ(stat(path.c_str(), &old), 0);
             WriteFile(path, "[S]\r\nK=2\r\n");
             const timespec times[2] = {old.st_atim, old.st_mtim};
             // Access and modification time can be put back, but the system sets the inode's
             // change time itself. That field still differs when size, inode and modification time
             // all match.
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         "2"},
        {"replaced by another file of the same size",
         [this](const std::string& path) {
             // The rename gives the path another inode although name and size stay the same.
             const std::string other = dir_.File("other.ini");
             WriteFile(other, "[S]\r\nK=2\r\n");
             std::filesystem::rename(other, path);
         },
         "2"},
        {"grown", [](const std::string& path) { WriteFile(path, "[S]\r\nK=22\r\n"); }, "22"},
    };
    // The same objects must live across the wait and the change, because a new IniFile would have
    // no earlier content to reuse by mistake.
    std::vector<std::unique_ptr<IniFile>> files;
    // All files are written before the one wait, so the test sleeps once and not once per case.
    for (size_t i = 0; i < changes.size(); ++i) {
        const std::string path = dir_.File("settled" + std::to_string(i) + ".ini");
        WriteFile(path, "[S]\r\nK=1\r\n");
        files.push_back(std::make_unique<IniFile>(path));
    }
    // Older than the step of file times that the reader allows for.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    // This read comes after the wait, so each object has now loaded a file old enough to count as
    // settled.
    for (const auto& ini : files) EXPECT_EQ(ini->ReadString("S", "K"), "1");
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i].apply(files[i]->Path());
        EXPECT_EQ(files[i]->ReadString("S", "K"), changes[i].value) << changes[i].how;
    }
}

}  // namespace
}  // namespace kerna
