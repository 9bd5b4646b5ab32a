/*
 * Checks the glue around the statement export: the run's conditions copied into the builder, and
 * failures turned into EDataExportError with a fixed code and message. The first part needs an
 * exporter made from a test installation, while the error tests call RunSyukei and
 * CheckBuildResult directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "export/DataExportError.h"
#include "shell/AppInfo.h"
#include "taxdata/hj21.h"
#include "tests/support/TestInstallation.h"

namespace kerna {
namespace {

const std::string kEquityMessage =
    "株主資本等変動計算書に項目の不整合がありました。\r"
    "ウィザード画面の[戻る]ボタンで設定ページに戻り、不整合項目を見直して下さい。\r\r"
    "見直さずに終了するには、ウィザード画面の[キャンセル]ボタンを押してください。";

class HojinZeiDataExportTest : public ::testing::Test {
  protected:
    // Each call replaces the exporter held by the fixture, so a reference from an earlier call is
    // no longer valid.
    THojinZeiDataExport& Exporter() {
        TAppInfoRec info;
        EXPECT_EQ(ReadAppInfo(install.AppInfoPath(), info), kAppInfoRead);
        exporter = std::make_unique<THojinZeiDataExport>(0, "", ProductLocationOf(info),
                                                         install.RegistryPath());
        return *exporter;
    }

    test::TestInstallation install;
    std::unique_ptr<THojinZeiDataExport> exporter;
};

TEST_F(HojinZeiDataExportTest, HandsTheRunsConditionsToTheBuilder) {
    for (const int kind : {1, 3}) {
        THojinZeiDataExport& e = Exporter();
        e.CorporationKind = kind;
        e.TaxExclusive = TaxMode::Exclusive;
        // The three periods differ, so a mix-up between start, end and last would show.
        e.StartPeriod = 2;
        e.EndPeriod = 7;
        e.LastPeriod = 11;
        THojinZeiDataMake maker;
        SetBuilderConditions(e, maker);
        EXPECT_EQ(maker.CorporationKind, kind);
        EXPECT_EQ(maker.TaxKubun, TaxMode::Exclusive);
        // The bit depends on the kind alone: 16 for kind 3, and 0 for kind 1.
        EXPECT_EQ(maker.JigyouBit, kind == 3 ? 16 : 0);
        EXPECT_EQ(maker.StartNo, 2);
        EXPECT_EQ(maker.EndNo, 7);
        EXPECT_EQ(maker.LastNo, 11);
    }
}

TEST(HojinZeiDataExportErrors, AnyAggregationFailureBecomesCode1) {
    // A standard exception, an export error with its own code 2 and a thrown int must all end as
    // code 1 with an empty detail. The original code and text are dropped, and the int requires a
    // handler that is not limited to std::exception.
    const std::function<void()> failures[] = {
        [] { throw std::runtime_error("database gone"); },
        [] { throw EDataExportError("other", "detail", 2); },
        [] { throw 42; },
    };
    for (const auto& failure : failures) {
        try {
            RunSyukei(failure);
            ADD_FAILURE() << "no error";
        } catch (const EDataExportError& e) {
            EXPECT_EQ(e.Code, 1);
            EXPECT_STREQ(e.what(), "決算書の集計処理に失敗しました。");
            EXPECT_EQ(e.Detail, "");
        }
    }
    bool ran = false;
    EXPECT_NO_THROW(RunSyukei([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(HojinZeiDataExportErrors, InconsistentEquityStatementBecomesCode6) {
    try {
        CheckBuildResult(BuildResult::EquityInconsistent);
        ADD_FAILURE() << "no error";
    } catch (const EDataExportError& e) {
        EXPECT_EQ(e.Code, 6);
        EXPECT_EQ(e.what(), kEquityMessage);
    }
    EXPECT_NO_THROW(CheckBuildResult(BuildResult::Done));
    // Only the inconsistent result throws; Started passes just as Done does.
    EXPECT_NO_THROW(CheckBuildResult(BuildResult::Started));
}

}  // namespace
}  // namespace kerna
