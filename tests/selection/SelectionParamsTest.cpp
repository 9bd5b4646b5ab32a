// The parameter lines of the data selection dialog read into its settings.

#include <gtest/gtest.h>

#include "selection/SelectionParams.h"

namespace kerna {
namespace {

// Each table row is parsed from one string and checked field by field, so a row fixes both what
// its lines set and what the other settings default to. The rows also pin the syntax: "\r", "\r\n"
// and "\n" all separate lines, an unknown name is ignored, and names match in any case
// ("syoritype=4" gives type 4).
TEST(SelectionParamsTest, LinesGiveTheSettings) {
    struct Case {
        std::string text;
        SelectionParams expected;
    };
    // Arguments are positional and follow the order of the checks in the loop below. The OnlySA_
    // fields are neither set here nor compared there; the next test covers them.
    auto params = [](int type, int style, bool jyoken, int dataType, int codeType,
                     const std::string& version, int mode, bool manualFree) {
        SelectionParams p;
        p.SyoriType = type;
        p.FormStyle = style;
        p.JyokenSet = jyoken;
        p.DataType = dataType;
        p.CodeType = codeType;
        p.VersionText = version;
        p.VersionMode = mode;
        p.ManualFree = manualFree;
        return p;
    };
    // A switch's value matters differently by name: "JyokenSet=" with nothing after it already
    // turns the conditions on, while "ManualFree=2" leaves ManualFree false.
    const Case cases[] = {
        // What the wizard passes, with the launcher's last line.
        {"SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=10\rFormStyle=2",
         params(3, 2, true, -13, 0, "10", kVersionMajor, false)},
        {"", params(0, 0, false, 0, 0, "", kVersionEqual, false)},
        // A missing, negative or unreadable type keeps 0.
        {"SyoriType=-1\r\nFormStyle=1", params(0, 1, false, 0, 0, "", kVersionEqual, false)},
        {"SyoriType=x", params(0, 0, false, 0, 0, "", kVersionEqual, false)},
        {"SyoriType=5", params(5, 0, false, 0, 0, "", kVersionEqual, false)},
        // The conditions count only with JyokenSet.
        {"DataType=2\nCodeType=3\nDataVer=10.2\nManualFree=1",
         params(0, 0, false, 0, 0, "", kVersionEqual, false)},
        {"JyokenSet=\nDataType=2\nCodeType=3\nDataVer=10.2\nManualFree=1",
         params(0, 0, true, 2, 3, "10.2", kVersionEqual, true)},
        // DataVerMore wins over DataVerMajor, which wins over DataVer, whatever the order.
        {"JyokenSet=1\nDataVerMore=5.1\nDataVerMajor=5\nDataVer=5.0",
         params(0, 0, true, 0, 0, "5.1", kVersionAtLeast, false)},
        {"JyokenSet=1\nDataVer=5.0\nDataVerMajor=5",
         params(0, 0, true, 0, 0, "5", kVersionMajor, false)},
        {"JyokenSet=1\nManualFree=2\nunknown=1\nsyoritype=4",
         params(4, 0, true, 0, 0, "", kVersionEqual, false)},
    };
    // EXPECT, not ASSERT, lets the remaining fields and rows run after a mismatch; the streamed
    // text tells which row failed.
    for (const Case& c : cases) {
        const SelectionParams p = ParseSelectionParams(c.text);
        EXPECT_EQ(p.SyoriType, c.expected.SyoriType) << c.text;
        EXPECT_EQ(p.FormStyle, c.expected.FormStyle) << c.text;
        EXPECT_EQ(p.JyokenSet, c.expected.JyokenSet) << c.text;
        EXPECT_EQ(p.DataType, c.expected.DataType) << c.text;
        EXPECT_EQ(p.CodeType, c.expected.CodeType) << c.text;
        EXPECT_EQ(p.VersionText, c.expected.VersionText) << c.text;
        EXPECT_EQ(p.VersionMode, c.expected.VersionMode) << c.text;
        EXPECT_EQ(p.ManualFree, c.expected.ManualFree) << c.text;
    }
}

TEST(SelectionParamsTest, BackupLinesOnlyForTypeFiveAndATypeAboveFiveIsRefused) {
    const std::vector<std::string> backup = {"SyoriType=5", "OnlySA_Syori=Backup",
                                             "OnlySA_BackupPath=/media/usb"};
    // This overload takes one parameter per element, so no separators are involved.
    SelectionParams p = ParseSelectionParams(backup);
    EXPECT_EQ(p.OnlySA_Syori, "Backup");
    EXPECT_EQ(p.OnlySA_BackupPath, "/media/usb");
    // With type 3 the same OnlySA_Syori line is dropped without an error.
    p = ParseSelectionParams(std::vector<std::string>{"SyoriType=3", "OnlySA_Syori=Backup"});
    EXPECT_EQ(p.OnlySA_Syori, "");

    try {
        ParseSelectionParams("SyoriType=6");
        // Reached only when nothing was thrown. Type 5 is accepted above, so 6 is the first value
        // past the limit, whereas -1 quietly becomes 0.
        FAIL() << "type 6 accepted";
    } catch (const SelectionParamError& e) {
        // Compares the characters; EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(e.what(), "処理タイプに範囲外の値が設定されました。");
    }
}

}  // namespace
}  // namespace kerna
