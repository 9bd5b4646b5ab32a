/*
 * Checks the head of the export document, the SYSTEM and BASIC nodes, down to the byte. Make
 * supplies an exporter with fixed company name and fiscal year, SetSystemNode and then
 * SetBasicNode fill a TXmlSaveDoc, and ToBytes gives the result to compare. Everything stays in
 * memory; the output path passed to the exporter is not written by these tests. The source text is
 * UTF-8 and the document code page 932, so one side is converted before each comparison of
 * Japanese text.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "common/Sjis.h"
#include "export/ComDataExp.h"
#include "export/DataExportError.h"
#include "export/XMLSaveDoc.h"
#include "shell/AppInfo.h"
#include "taxdata/hj21.h"
#include "tests/support/TestInstallation.h"

namespace kerna {
namespace {

using namespace std::chrono;
using test::TestInstallation;

class FileHeadTest : public ::testing::Test {
  protected:
    // The caller owns the exporter, so the loop below gets a new one for each case.
    std::unique_ptr<TComDataExport> Make(int functionId) {
        TAppInfoRec info;
        EXPECT_EQ(ReadAppInfo(install.AppInfoPath(), info), kAppInfoRead);
        auto exporter = std::make_unique<THojinZeiDataExport>(
            functionId, "/tmp/out.xml", ProductLocationOf(info), install.RegistryPath());
        // Contains '&' and an apostrophe, which must come out as "&amp;" and "&apos;", next to
        // characters that take two bytes in the target encoding.
        exporter->KomonsakiName = "ベルダ&'商事";
        exporter->FiscalYearFrom = Date{year{2024}, April, day{1}};
        exporter->FiscalYearTo = Date{year{2025}, March, day{31}};
        return exporter;
    }

    TestInstallation install;
};

// Only the function number varies. The declaration ends with CR LF and the rest is a single line
// without indentation, so any added white space breaks the comparison.
std::string ExpectedHead(const std::string& functionId) {
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
           "<REPORT><SYSTEM><GYOUMUPREFIX>HJ21</GYOUMUPREFIX><VERSION>1</VERSION>"
           "<FUNCTIONID>" +
           functionId +
           "</FUNCTIONID><CONNECTEDPROGRAMVER>10.0.0</CONNECTEDPROGRAMVER>"
           "<PROGRAMNAME>Belda財務10</PROGRAMNAME><PROGRAMVER>10.2.0</PROGRAMVER></SYSTEM>"
           "<BASIC><KOMONSAKINAME>ベルダ&amp;&apos;商事</KOMONSAKINAME>"
           "<JIGYOUNENDOFROM>20240401</JIGYOUNENDOFROM><JIGYOUNENDOTO>20250331</JIGYOUNENDOTO>"
           "<PATTERN><BS><CA><Doubtful>A2</Doubtful></CA><PPE><DepImp>B6</DepImp></PPE>"
           "<IOA><Doubtful>C2</Doubtful><DepImp>D6</DepImp></IOA></BS>"
           "<PL><Sales>E3</Sales><Cos>F1</Cos><Sga>G1</Sga></PL></PATTERN></BASIC></REPORT>";
}

TEST_F(FileHeadTest, HeadIsByteExactWithAndWithoutFunctionNumber) {
    // Start number 0 is written as 3, and 5 stays 5.
    const std::pair<int, std::string> cases[] = {{0, "3"}, {5, "5"}};
    for (const auto& [startFunction, functionId] : cases) {
        auto exporter = Make(startFunction);
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        // The calls append in this order, and the expected text has SYSTEM before BASIC.
        exporter->SetSystemNode(doc);
        exporter->SetBasicNode(doc);
        EXPECT_EQ(doc.ToBytes(), Utf8ToCp932(ExpectedHead(functionId))) << startFunction;
    }
}

TEST_F(FileHeadTest, CompanyNameReadsBackAsItWasGiven) {
    auto exporter = Make(0);
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    exporter->SetSystemNode(doc);
    exporter->SetBasicNode(doc);
    const std::string bytes = doc.ToBytes();
    pugi::xml_document read;
    ASSERT_TRUE(
        read.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8));
    EXPECT_EQ(Cp932ToUtf8(read.select_node("/REPORT/BASIC/KOMONSAKINAME").node().text().get()),
              "ベルダ&'商事");
}

TEST_F(FileHeadTest, UnknownBusinessPrefixRaisesCode256AndAddsNoBasicNode) {
    auto exporter = Make(0);
    // Changed after construction, so the exporter is otherwise complete. SetSystemNode accepts the
    // prefix; SetBasicNode is the one that refuses it.
    exporter->GyoumuPrefix = "HJ20";
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    exporter->SetSystemNode(doc);
    const std::string before = doc.ToBytes();
    // A try block instead of EXPECT_THROW, because code, text and detail of the error are checked
    // as well.
    try {
        exporter->SetBasicNode(doc);
        FAIL() << "no error for prefix HJ20";
    } catch (const EDataExportError& error) {
        EXPECT_EQ(error.Code, 256);
        EXPECT_STREQ(error.what(), "業務Prefixが条件に加えられていません。");
        EXPECT_EQ(error.Detail, "SetBasicNode(BASICﾉｰﾄﾞを作成)");
    }
    // Equal bytes show that the prefix is tested before anything is added to the document, so the
    // error leaves no half-built node.
    EXPECT_EQ(doc.ToBytes(), before);
}

}  // namespace
}  // namespace kerna
