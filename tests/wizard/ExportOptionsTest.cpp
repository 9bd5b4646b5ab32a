// The headless export's command line: what it accepts, and what it refuses with a reason.

#include <gtest/gtest.h>

#include "wizard/ExportOptions.h"

namespace kerna {
namespace {

using Args = std::vector<std::string>;

TEST(ExportOptionsTest, RefusedCommandLinesNameTheReason) {
    const struct {
        Args args;
        const char* reason;
    } cases[] = {
        {{"--output", "a.xml"}, "--data is required"},
        {{"--data", "d"}, "--output is required"},
        {{}, "is required"},
        {{"--data", "d", "--output", "a.xml", "--verbose"}, "unknown option: --verbose"},
        {{"--data", "d", "--output", "a.xml", "--password", "x"}, "unknown option: --password"},
        {{"--data", "d", "--output", "a.xml", "--period", "half"}, "--period must be"},
        {{"--data", "d", "--output", "a.xml", "--tax", "none"}, "--tax must be"},
        {{"--data", "d", "--output", "a.xml", "--function", "x1"}, "--function must be"},
        {{"--data", "d", "--output", "a.xml", "--function", "-5"}, "--function must be"},
        {{"--data", "d", "--output", "a.xml", "--function", "99999999999"}, "--function must be"},
        {{"--data", "d", "--output", "a.xml", "--function", ""}, "--function must be"},
        {{"--data", "d", "--output"}, "--output needs a value"},
        {{"--data=", "--output", "a.xml"}, "--data must not be empty"},
        {{"d", "--output", "a.xml"}, "unknown option: d"},
    };
    for (const auto& c : cases) {
        const ExportOptionsResult r = ParseExportOptions(c.args);
        EXPECT_FALSE(r.Ok) << c.reason;
        EXPECT_NE(r.Error.find(c.reason), std::string::npos) << r.Error;
    }
}

TEST(ExportOptionsTest, DefaultsAndEveryOption) {
    ExportOptionsResult r = ParseExportOptions({"--data", "/d", "--output", "o.xml"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.DataDir, "/d");
    EXPECT_EQ(r.Options.OutputFile, "o.xml");
    EXPECT_EQ(r.Options.Period, PeriodChoice::FullYear);
    EXPECT_FALSE(r.Options.TaxExclusive.has_value());
    EXPECT_EQ(r.Options.FunctionId, 0);
    EXPECT_TRUE(r.Options.OperatorCode.empty());
    EXPECT_TRUE(r.Options.ServerHost.empty());

    r = ParseExportOptions({"--data=/d", "--output=o.xml", "--period", "first-half", "--tax",
                            "exclusive", "--function=5", "--operator", "11", "--server", "fbhost"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Period, PeriodChoice::FirstHalf);
    EXPECT_EQ(r.Options.TaxExclusive, TaxMode::Exclusive);
    EXPECT_EQ(r.Options.FunctionId, 5);
    EXPECT_EQ(r.Options.OperatorCode, "11");
    EXPECT_EQ(r.Options.ServerHost, "fbhost");

    r = ParseExportOptions(
        {"--data", "/d", "--output", "o.xml", "--tax", "inclusive", "--period", "full"});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Options.TaxExclusive, TaxMode::Inclusive);
    EXPECT_EQ(r.Options.Period, PeriodChoice::FullYear);
}

TEST(ExportOptionsTest, HelpNeedsNothingElse) {
    const ExportOptionsResult r = ParseExportOptions({"--help"});
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Options.Help);
    EXPECT_NE(ExportUsage().find("--period full|first-half"), std::string::npos);
}

}  // namespace
}  // namespace kerna
