/*
 * Builds small XML trees through the node-adding calls and compares the serialized result with
 * literal bytes, first in memory and then in files saved to a temporary folder. Inputs are UTF-8
 * while the expected strings hold cp932 bytes, so text conversion is tested together with markup.
 * The failing saves follow one pattern: files are put in place first, the save must fail with the
 * path in its message, and then contents and folder listing are compared, so that a left-over
 * temporary shows up as an extra name. A write that breaks off part way is provoked in a forked
 * child, which answers through its exit code.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <pugixml.hpp>

#include "common/Sjis.h"
#include "export/XMLSaveDoc.h"
#include "tests/support/TempDir.h"

namespace kerna {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Ends in CRLF, and the body follows directly with no line break after the root's end tag. It fits
// documents without a standalone value.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";

// Sorted because directory_iterator promises no order. It does not descend, so a subfolder counts
// as one name.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TXmlSaveDoc, WritesTheExactBytes) {
    struct Case {
        const char* what;
        std::function<void(TXmlSaveDoc&, TXmlNode*)> build;
        std::string body;  // after the declaration line
    };
    const Case cases[] = {
        {"lone root", [](TXmlSaveDoc&, TXmlNode*) {}, "<R/>"},
        {"empty text keeps start and end tag",
         [](TXmlSaveDoc& d, TXmlNode* r) { d.AddTextNode(r, "T", ""); }, "<R><T></T></R>"},
        {"childless node is an empty-element tag",
         [](TXmlSaveDoc& d, TXmlNode*) { d.AddNode(nullptr, "N"); }, "<R><N/></R>"},
        {"attribute on node and on text",
         [](TXmlSaveDoc& d, TXmlNode* r) {
             d.AddNode(r, "N", "id", "1");
             d.AddTextNode(r, "T", "x", "k", "");
             // An empty attribute name drops the attribute together with its value, while an empty
             // value under a real name, like k above, is still written as k="".
             d.AddTextNode(r, "U", "y", "", "ignored");
         },
         "<R><N id=\"1\"/><T k=\"\">x</T><U>y</U></R>"},
        {"attribute lists keep order and skip empty names",
         [](TXmlSaveDoc& d, TXmlNode* r) {
             // The middle pair has no name and vanishes; b stays before a, so attributes are not
             // sorted.
             TXmlNode* n = d.AddNodeAttrs(r, "N", {{"b", "2"}, {"", "lost"}, {"a", ""}});
             d.AddTextNodeAttrs(n, "T", "t", {{"", "x"}, {"z", "9"}});
             d.AddTextNodeAttrs(n, "E", "", {});
         },
         "<R><N b=\"2\" a=\"\"><T z=\"9\">t</T><E></E></N></R>"},
        {"children keep call order when an earlier parent grows later",
         [](TXmlSaveDoc& d, TXmlNode* r) {
             // The pointer is used again after B and B1 have been added, so adding nodes must not
             // invalidate pointers handed out earlier.
             TXmlNode* a = d.AddNode(r, "A");
             // A null parent stands for the root, which is why B comes out beside A and not inside
             // it.
             TXmlNode* b = d.AddNode(nullptr, "B");
             d.AddTextNode(a, "A1", "1");
             d.AddTextNode(b, "B1", "1");
             d.AddNode(a, "A2");
             d.AddTextNode(a, "A3", "3");
             d.AddNode(r, "C");
         },
         "<R><A><A1>1</A1><A2/><A3>3</A3></A><B><B1>1</B1></B><C/></R>"},
        {"code page 932 bytes, vendor extensions included",
         [](TXmlSaveDoc& d, TXmlNode* r) { d.AddTextNode(r, "名", "財務①～", "属", "表"); },
         "<R><\x96\xbc \x91\xae=\"\x95\x5c\">\x8d\xe0\x96\xb1\x87\x40\x81\x60</\x96\xbc></R>"},
    };
    for (const Case& c : cases) {
        // An empty standalone argument gives the same declaration as leaving it out.
        TXmlSaveDoc doc("1.0", "Shift_JIS", "");
        // The root has to exist before build runs, since some cases add to it through a null
        // parent.
        c.build(doc, doc.CreateRootNode("R"));
        EXPECT_EQ(doc.ToBytes(), kDeclaration + c.body) << c.what;
    }
}

TEST(TXmlSaveDoc, SaveWritesTheBytesAndLeavesTheTreeAsItWas) {
    TempDir dir;
    const std::string path = dir.File("out.xml");
    // At 62 bytes this is two longer than the 60 bytes saved below, so writing over it without
    // truncating would leave two stray bytes at the end.
    WriteFile(path, "an older and much longer file that must be replaced as a whole");
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.AddTextNode(doc.CreateRootNode("R"), "T", "財");
    doc.SaveToFile(path);
    const std::string expected = kDeclaration + "<R><T>\x8d\xe0</T></R>";
    EXPECT_EQ(ReadFile(path), expected);
    // The second save would differ if the first had put its converted or escaped strings back into
    // the tree.
    doc.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.xml"});
}

TEST(TXmlSaveDoc, DeclarationCarriesStandaloneOnlyWhenGiven) {
    TXmlSaveDoc doc("1.0", "Shift_JIS", "yes");
    doc.CreateRootNode("R");
    EXPECT_EQ(doc.ToBytes(),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\r\n<R/>");
    // The encoding is checked on construction, so a document with an unsupported one cannot be
    // filled and then fail late.
    EXPECT_THROW(TXmlSaveDoc("1.0", "UTF-8"), std::invalid_argument);
}

TEST(TXmlSaveDoc, EscapesEveryStringExactlyOnce) {
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    // The attribute already contains "&amp;" and must come out as "&amp;amp;": input counts as
    // plain text, even where it looks like markup.
    doc.AddTextNode(doc.CreateRootNode("R"), "T", "&<>\"'", "v", "a'b\"c&amp;");
    EXPECT_EQ(
        doc.ToBytes(),
        kDeclaration + "<R><T v=\"a&apos;b&quot;c&amp;amp;\">&amp;&lt;&gt;&quot;&apos;</T></R>");
    // Replacing "<" before "&" in separate passes would turn the new "&lt;" into "&amp;lt;"; this
    // input would show it.
    EXPECT_EQ(EscapeXmlText("<&>"), "&lt;&amp;&gt;");
}

TEST(TXmlSaveDoc, NamesWithMarkupCharactersReadBackUnchanged) {
    const std::string names[] = {"&<>\"'", "ベルダ&商事", "O'Brien \"Co\" <本店>", "&amp;",
                                 "財務①"};
    TempDir dir;
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    TXmlNode* root = doc.CreateRootNode("R");
    for (const std::string& name : names) doc.AddTextNode(root, "NAME", name, "attr", name);
    doc.SaveToFile(dir.File("n.xml"));

    const std::string bytes = ReadFile(dir.File("n.xml"));
    pugi::xml_document read;
    // Naming UTF-8 makes pugixml pass the bytes through unconverted, and Cp932ToUtf8 decodes them
    // below. Parsing still works because cp932 trail bytes start at 0x40, above the codes of the
    // quotes, "&", "<" and ">".
    ASSERT_TRUE(
        read.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8));
    auto node = read.child("R").child("NAME");
    for (const std::string& name : names) {
        ASSERT_TRUE(node) << name;
        EXPECT_EQ(Cp932ToUtf8(node.text().get()), name);
        EXPECT_EQ(Cp932ToUtf8(node.attribute("attr").value()), name);
        node = node.next_sibling("NAME");
    }
    // No NAME element may follow the five that were written.
    EXPECT_FALSE(node);
}

TEST(TXmlSaveDoc, TextShiftJisCannotCarryFailsTheSaveAndNamesTheElement) {
    TempDir dir;
    const std::string path = dir.File("out.xml");
    const std::string old = kDeclaration + "<R>old</R>";
    WriteFile(path, old);
    struct Case {
        std::function<void(TXmlSaveDoc&, TXmlNode*)> build;
        std::string element;
    };
    const Case cases[] = {
        {[](TXmlSaveDoc& d, TXmlNode*) {
             // The character lies outside the Basic Multilingual Plane and has no cp932 code. This
             // case fails in element text, the next one in an attribute value; both must report
             // the path of the element.
             d.AddTextNode(d.AddNode(nullptr, "BASIC"), "KOMONSAKINAME", "𠮷野商事");
         },
         "R/BASIC/KOMONSAKINAME"},
        {[](TXmlSaveDoc& d, TXmlNode* r) { d.AddNode(r, "A", "name", "€"); }, "R/A"},
    };
    for (const Case& c : cases) {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        c.build(doc, doc.CreateRootNode("R"));
        try {
            doc.SaveToFile(path);
            // Without this, a save that throws nothing would pass the test unnoticed.
            ADD_FAILURE() << "saved " << c.element;
        } catch (const EncodingError& error) {
            EXPECT_NE(std::string(error.what()).find(c.element), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        // Both cases share the one target, so the old bytes must survive the first failure for the
        // second to start from the same state.
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.xml"});
    }
}

// A document of a few hundred kilobytes, far more than the write limit below.
void FillLargeDocument(TXmlSaveDoc& doc) {
    // An ITEM takes 27 bytes plus its number: 6 and 7 for the tags, 14 for seven two-byte
    // characters. With 18,890 digits in total that makes about 154,000 bytes.
    TXmlNode* data = doc.AddNode(doc.CreateRootNode("REPORT"), "DATA");
    for (int i = 0; i < 5000; ++i)
        doc.AddTextNode(data, "ITEM", "勘定科目の名称" + std::to_string(i));
}

// Used as exit codes of the child, so the values must stay below 128, where the results for
// signals begin.
enum SaveOutcome { kSaved = 0, kFailedNamingFile = 1, kFailedOtherwise = 2 };

// Runs the save in a child process whose files may not grow beyond limit bytes, so write()
// fails part way.
int SaveUnderFileSizeLimit(const TXmlSaveDoc& doc, const std::string& path, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ would kill the child at the limit. Ignored, it lets write() fail with
        // an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{limit, limit};
        // The limit is set after the fork and so binds the child alone; the parent can go on
        // writing files.
        setrlimit(RLIMIT_FSIZE, &cap);
        try {
            doc.SaveToFile(path);
        } catch (const std::runtime_error& error) {
            const bool named = std::string(error.what()).find(path) != std::string::npos;
            // _exit leaves without flushing stdio buffers copied from the parent and without
            // returning into the test runner.
            _exit(named ? kFailedNamingFile : kFailedOtherwise);
        }
        _exit(kSaved);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives 128 plus its number, which cannot be mistaken for a
    // SaveOutcome.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(TXmlSaveDoc, WriteFailingPartWayKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.File("決算.xml");
    const std::string old = kDeclaration + "<REPORT>the previous export</REPORT>";
    WriteFile(path, old);
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    FillLargeDocument(doc);
    // Guards the test itself: a document that fitted into the 16,384 bytes allowed below would be
    // saved without any failure.
    ASSERT_GT(doc.ToBytes().size(), 100000u);

    EXPECT_EQ(SaveUnderFileSizeLimit(doc, path, 16384), kFailedNamingFile);
    // Compared inside EXPECT_TRUE so that a mismatch does not print a whole document.
    EXPECT_TRUE(ReadFile(path) == old) << "the previous file was changed";
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"決算.xml"});

    // The same document without the cap succeeds, which shows that the limit caused the failure
    // above.
    EXPECT_EQ(SaveUnderFileSizeLimit(doc, path, RLIM_INFINITY), kSaved);
    EXPECT_TRUE(ReadFile(path) == doc.ToBytes()) << "the new file is not the document";
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"決算.xml"});
}

TEST(TXmlSaveDoc, UnwritablePathsFailNamingTheFileAndLeaveNothingBehind) {
    TempDir dir;
    WriteFile(dir.File("plain"), "a file, not a folder");
    std::filesystem::create_directory(dir.File("folder"));
    WriteFile(dir.File("folder/keep"), "kept");
    // Three different obstacles: a parent that is a plain file, a parent that does not exist, and
    // a target that is itself a folder with a file in it.
    const std::string paths[] = {dir.File("plain/out.xml"), dir.File("missing/out.xml"),
                                 dir.File("folder")};
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    doc.CreateRootNode("R");
    for (const std::string& path : paths) {
        try {
            doc.SaveToFile(path);
            ADD_FAILURE() << "saved " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    // The listing also proves that the save did not create the folder "missing".
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"folder", "plain"}));
    EXPECT_EQ(FilesIn(dir.File("folder")), std::vector<std::string>{"keep"});
    EXPECT_EQ(ReadFile(dir.File("plain")), "a file, not a folder");
}

}  // namespace
}  // namespace kerna
