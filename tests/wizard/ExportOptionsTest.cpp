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
        {{"--data", "d", "--output"}, "Missing value after '--output'"},
        {{"--data=", "--output", "a.xml"}, "--data must not be empty"},
        {{"d", "--output", "a.xml"}, "unexpected argument: d"},
        {{"-x", "--data", "d", "--output", "a.xml"}, "unknown option: -x"},
        // The catalogue runs: one at a time, each with only the options it uses.
        {{"--list", "--all", "--output-dir", "o"}, "--all cannot be used with --list"},
        {{"--all", "--verify", "f.xml"}, "--verify cannot be used with --all"},
        {{"--all"}, "--all needs --output-dir"},
        {{"--all", "--output-dir="}, "--output-dir must not be empty"},
        {{"--all", "--output-dir", "o", "--data", "d"}, "--data cannot be used with --all"},
        {{"--all", "--output-dir", "o", "--format", "csv"}, "--format cannot be used with --all"},
        {{"--list", "--format", "json"}, "--format must be table or csv: json"},
        {{"--list", "--output", "a.xml"}, "--output cannot be used with --list"},
        {{"--list", "--tax", "exclusive"}, "--tax cannot be used with --list"},
        {{"--verify", "f.xml", "--resume"}, "--resume cannot be used with --verify"},
        {{"--verify"}, "Missing value after '--verify'"},
        {{"--verify", "f.xml", "--operator", "10"}, "--operator cannot be used with --verify"},
        {{"--verify", "f.xml", "--server", "h"}, "--server cannot be used with --verify"},
        {{"--data", "d", "--output", "a.xml", "--resume"}, "--resume is only for --all"},
        {{"--data", "d", "--output", "a.xml", "--format", "csv"}, "--format is only for --list"},
        {{"--data", "d", "--output", "a.xml", "--output-dir", "o"},
         "--output-dir is only for --all"},
        // The printed statements: a file and its PDF, nothing of a logged-on run.
        {{"--report", "f.xml"}, "--report needs --output"},
        {{"--report", "f.xml", "--output", "r.pdf", "--data", "d"},
         "--data cannot be used with --report"},
        {{"--report", "f.xml", "--output", "r.pdf", "--operator", "10"},
         "--operator cannot be used with --report"},
        {{"--report", "f.xml", "--verify", "f.xml"}, "--report cannot be used with --verify"},
        {{"--report", "f.xml", "--output", "r.pdf", "--previous="}, "--previous must not be empty"},
        {{"--data", "d", "--output", "a.xml", "--previous", "o.xml"},
         "--previous is only for --report"},
    };
    for (const auto& c : cases) {
        const ExportOptionsResult r = ParseExportOptions(c.args);
        EXPECT_FALSE(r.Ok) << c.reason;
        EXPECT_NE(r.Error.find(c.reason), std::string::npos) << c.reason << " / " << r.Error;
    }
}

// The same result variable is assigned anew by each parse, so values from an earlier command line
// do not carry over into later checks.
TEST(ExportOptionsTest, DefaultsAndEveryOption) {
    ExportOptionsResult r = ParseExportOptions({"--data", "/d", "--output", "o.xml"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.DataDir, "/d");
    EXPECT_EQ(r.Options.OutputFile, "o.xml");
    EXPECT_EQ(r.Options.Period, PeriodChoice::FullYear);
    // Unset is a third state beside Exclusive and Inclusive: it records that --tax was not given.
    EXPECT_FALSE(r.Options.TaxExclusive.has_value());
    EXPECT_EQ(r.Options.FunctionId, 0);
    EXPECT_TRUE(r.Options.OperatorCode.empty());
    EXPECT_TRUE(r.Options.ServerHost.empty());

    // Mixes the "--name=value" and "--name value" spellings in one command line, so both must be
    // understood side by side.
    r = ParseExportOptions({"--data=/d", "--output=o.xml", "--period", "first-half", "--tax",
                            "exclusive", "--function=5", "--operator", "11", "--server", "fbhost"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Period, PeriodChoice::FirstHalf);
    // An optional equals a plain value only when it holds one, so this also proves that the choice
    // was set.
    EXPECT_EQ(r.Options.TaxExclusive, TaxMode::Exclusive);
    EXPECT_EQ(r.Options.FunctionId, 5);
    // The operator code stays text, while the function above becomes the number 5.
    EXPECT_EQ(r.Options.OperatorCode, "11");
    EXPECT_EQ(r.Options.ServerHost, "fbhost");

    r = ParseExportOptions(
        {"--data", "/d", "--output", "o.xml", "--tax", "inclusive", "--period", "full"});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Options.TaxExclusive, TaxMode::Inclusive);
    // FullYear is also the default, so this shows that the word "full" is accepted rather than
    // that it changes anything.
    EXPECT_EQ(r.Options.Period, PeriodChoice::FullYear);
}

TEST(ExportOptionsTest, CatalogueRuns) {
    ExportOptionsResult r = ParseExportOptions({"--list"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Mode, ExportMode::List);
    EXPECT_EQ(r.Options.Format, ListFormat::Table);
    r = ParseExportOptions({"--list", "--format=csv", "--operator", "11"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Format, ListFormat::Csv);
    EXPECT_EQ(r.Options.OperatorCode, "11");

    r = ParseExportOptions(
        {"--all", "--output-dir", "out", "--resume", "--tax", "exclusive", "--accept-differences"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Mode, ExportMode::All);
    EXPECT_EQ(r.Options.OutputDir, "out");
    EXPECT_TRUE(r.Options.Resume);
    EXPECT_TRUE(r.Options.AcceptDifferences);
    EXPECT_EQ(r.Options.TaxExclusive, TaxMode::Exclusive);
    EXPECT_TRUE(r.Options.DataDir.empty());

    r = ParseExportOptions({"--verify", "/o/0001_x_2025.xml"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Mode, ExportMode::Verify);
    EXPECT_EQ(r.Options.VerifyFile, "/o/0001_x_2025.xml");

    r = ParseExportOptions({"--report", "f.xml", "--output", "r.pdf", "--previous", "o.xml"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Mode, ExportMode::Report);
    EXPECT_EQ(r.Options.ReportFile, "f.xml");
    EXPECT_EQ(r.Options.OutputFile, "r.pdf");
    EXPECT_EQ(r.Options.PreviousFile, "o.xml");

    r = ParseExportOptions({"--data", "d", "--output", "a.xml", "--accept-differences"});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Options.Mode, ExportMode::Single);
    EXPECT_TRUE(r.Options.AcceptDifferences);
    EXPECT_FALSE(
        ParseExportOptions({"--data", "d", "--output", "a.xml"}).Options.AcceptDifferences);
}

TEST(ExportOptionsTest, HelpNeedsNothingElse) {
    const ExportOptionsResult r = ParseExportOptions({"--help"});
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Options.Help);
    EXPECT_NE(ExportUsage().find("--period full|first-half"), std::string::npos);
    for (const char* option :
         {"--list", "--format table|csv", "--all", "--output-dir DIR", "--resume", "--verify FILE",
          "--accept-differences", "--report FILE", "--previous OLD"}) {
        EXPECT_NE(ExportUsage().find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(ParseExportOptions({"--all", "--help"}).Ok) << "help with an incomplete run";
}

}  // namespace
}  // namespace kerna
