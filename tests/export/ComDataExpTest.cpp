/*
 * Builds export frames from a test installation and checks what they take over from the product
 * information and from "Kerna.ini", and what they write back there. Make reads the application
 * info and creates the frame, a test inspects or changes its fields, and Close writes the ini
 * before the frame is freed. The ini file carries values from one frame to the next, so a test
 * that prepares it or the registry file must do so before Make. The product lookup is also called
 * directly on a registry file with several similar keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Sjis.h"
#include "export/ComDataExp.h"
#include "shell/AppInfo.h"
#include "taxdata/hj21.h"
#include "tests/support/TestInstallation.h"

namespace kerna {
namespace {

using test::ReadFile;
using test::TestInstallation;

class ComDataExpTest : public ::testing::Test {
  protected:
    // The returned pointer is borrowed from exporter and is valid until the next Make or Close.
    // EXPECT is used because ASSERT would need a function that returns void.
    TComDataExport* Make(int functionId, const std::string& fileName) {
        TAppInfoRec info;
        EXPECT_EQ(ReadAppInfo(install.AppInfoPath(), info), kAppInfoRead);
        exporter.reset(new THojinZeiDataExport(functionId, fileName, ProductLocationOf(info),
                                               install.RegistryPath()));
        return exporter.get();
    }
    // Closing as the program does it: "Kerna.ini" is written back, then the frame is freed.
    void Close() {
        exporter->WriteLinkageIni();
        exporter.reset();
    }
    std::string KernaIni() const { return install.DataRoot() + "/ini/Kerna.ini"; }

    // Declared before exporter, so the frame is destroyed first and the installation's files
    // outlast it.
    TestInstallation install;
    std::unique_ptr<TComDataExport> exporter;
};

TEST_F(ComDataExpTest, ConstructionFillsTheFrame) {
    TComDataExport* e = Make(0, "");
    EXPECT_EQ(e->ProgramName, "Belda財務10");
    EXPECT_EQ(e->ProgramVer, "10.2.0");
    EXPECT_EQ(e->Caption, "法人税のケルナ（平成21年度版 以降） from Belda財務10");
    EXPECT_EQ(e->TargetName, "法人税のケルナ");
    EXPECT_EQ(e->TargetKind, "HJ");
    EXPECT_EQ(e->GyoumuPrefix, "HJ21");
    // The frame was made with function number 0, which is turned into 3; a number other than 0 is
    // kept, as the test with 5 shows.
    EXPECT_EQ(e->FunctionId, 3);
    EXPECT_EQ(e->ClosingDay, 99);
    EXPECT_EQ(e->DataKindFilter, 1);
    EXPECT_TRUE(IsZeroDate(e->FiscalYearFrom));
    EXPECT_TRUE(IsZeroDate(e->FiscalYearTo));
    EXPECT_EQ(e->IniDir, install.DataRoot() + "/ini");
    EXPECT_TRUE(std::filesystem::is_directory(e->IniDir));
}

TEST_F(ComDataExpTest, WithoutFunctionNumberTheExportFileTravelsThroughKernaIni) {
    TestInstallation::WriteSjis(KernaIni(),
                                "[OTHER]\r\nX = 1 ; kept\r\n[HOJINZEI]\r\nDATA=keep me\r\n"
                                "EXPORTFILE=/tmp/前回.xml\r\nKOMONSAKI=旧商事\r\n");
    // With function number 0 the stored EXPORTFILE wins and "/given.xml" is ignored.
    TComDataExport* e = Make(0, "/given.xml");
    EXPECT_EQ(e->ExportFileName, "/tmp/前回.xml");
    EXPECT_EQ(e->KomonsakiName, "旧商事");
    e->ExportFileName = "/tmp/今回.xml";
    e->KomonsakiName = "新商事";
    Close();

    // The file is in code page 932 and the literals here are UTF-8, so it is converted before
    // searching.
    const std::string text = Cp932ToUtf8(ReadFile(KernaIni()));
    // Writing back changes the frame's own keys in place. A foreign section keeps its spacing and
    // its trailing comment, and DATA keeps its value.
    EXPECT_NE(text.find("[OTHER]\r\nX = 1 ; kept\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("EXPORTFILE=/tmp/今回.xml"), std::string::npos) << text;
    EXPECT_NE(text.find("KOMONSAKI=新商事"), std::string::npos) << text;
    EXPECT_NE(text.find("DATA=keep me"), std::string::npos) << text;
}

TEST_F(ComDataExpTest, WithFunctionNumberTheGivenFileIsUsedAndTheKeyStays) {
    TestInstallation::WriteSjis(KernaIni(), "[HOJINZEI]\r\nEXPORTFILE=/tmp/old.xml\r\n");
    TComDataExport* e = Make(5, "/tmp/given.xml");
    EXPECT_EQ(e->FunctionId, 5);
    EXPECT_EQ(e->ExportFileName, "/tmp/given.xml");
    Close();
    // With a function number the path was meant for this run alone: Close leaves the stored
    // EXPORTFILE as it was for the next start without a number.
    EXPECT_NE(ReadFile(KernaIni()).find("EXPORTFILE=/tmp/old.xml"), std::string::npos);
}

TEST_F(ComDataExpTest, DataValueSurvivesRepeatedRuns) {
    TestInstallation::WriteSjis(KernaIni(), "[HOJINZEI]\r\nDATA=相手の値\r\n");
    // Three rounds of reading and writing back: a value that was lost, quoted or wrongly encoded
    // on one pass would differ in the fourth frame.
    for (int run = 0; run < 3; ++run) {
        Make(0, "");
        Close();
    }
    TComDataExport* e = Make(0, "");
    EXPECT_EQ(e->IniData, "相手の値");
}

TEST_F(ComDataExpTest, MissingRegistryKeyGivesEmptyProduct) {
    // Replaces the registry file with one that lacks the product's key. The frame is still built,
    // with empty name and version.
    TestInstallation::WriteSjis(install.RegistryPath(), "[SOFTWARE\\Other]\r\nX=1\r\n");
    TComDataExport* e = Make(0, "");
    EXPECT_EQ(e->ProgramName, "");
    EXPECT_EQ(e->ProgramVer, "");
}

TEST(ReadProductInfo, LaterOfTwoMatchingSubkeysWinsAndMatchIgnoresCase) {
    test::TempDir dir;
    const std::string path = dir.File("registry.ini");
    TestInstallation::WriteSjis(path,
                                "[SOFTWARE\\Belda]\r\n"
                                "[SOFTWARE\\Belda\\BeldaZaimu10]\r\nVersion=10.0.0\r\n"
                                "[SOFTWARE\\Belda\\BeldaZaimu09]\r\nVersion=9.0.0\r\n"
                                "[SOFTWARE\\Belda\\NewBELDAZAIMU10Pro]\r\nVersion=10.5.1\r\n");
    // The name is searched within the subkey regardless of case, so both BeldaZaimu10 and
    // NewBELDAZAIMU10Pro match and the later one gives 10.5.1. The number is compared with two
    // digits: 9 finds BeldaZaimu09. No match and an unknown parent key both give an empty text.
    EXPECT_EQ(ReadProductInfo(path, "SOFTWARE\\Belda", "BeldaZaimu", 10, "Version"), "10.5.1");
    EXPECT_EQ(ReadProductInfo(path, "SOFTWARE\\Belda", "BeldaZaimu", 9, "Version"), "9.0.0");
    EXPECT_EQ(ReadProductInfo(path, "SOFTWARE\\Belda", "BeldaZaimu", 11, "Version"), "");
    EXPECT_EQ(ReadProductInfo(path, "SOFTWARE\\Nobody", "BeldaZaimu", 10, "Version"), "");
}

}  // namespace
}  // namespace kerna
