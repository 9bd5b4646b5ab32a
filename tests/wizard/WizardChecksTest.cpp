// The wizard's Finish when the statements disagree (offscreen, on a demo installation): one box
// lists the difference with No as its default; No writes nothing and keeps the window, Yes
// writes the file and its manifest. 別途積立金 (1,000,000 yen on REC 1's balance sheet) is left
// out of the equity statement on the assignment page.

#include "shell/ProcessLauncher.h"
#include "tests/wizard/DemoEquitySettings.h"
#include "tests/wizard/WizardDriver.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

using test::Demo;

class WizardChecksTest : public test::WizardDriver {
  protected:
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterProcess<test::ChooseRec1>("BzDataSenkaku");
    }
    // Finish stores the assignments in the data; the demo's own go back for the next test.
    void TearDown() override {
        WizardDriver::TearDown();
        test::RunIsql(test::DemoEquitySettingsSql(test::kDemoGeneralReserveTarget),
                      Demo().UserDb(1));
    }
};

TEST_F(WizardChecksTest, TheDifferenceBoxSavesOnlyOnYes) {
    Start();
    Next();
    QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    Next();
    ASSERT_EQ(Page(), "page3");
    Next();
    ASSERT_EQ(Page(), "page9");
    Assign("KamokuList9a", "別途積立金", "※※　割り当てしない　※※");
    Next();
    ASSERT_EQ(Page(), "page4");
    const std::string file = out_.File("rec1.xml");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");

    const size_t before = messages_.Shown().size();
    messages_.Answer(MsgResult::No);
    Next();
    ASSERT_EQ(messages_.Shown().size(), before + 1);
    const test::ShownMessage& box = messages_.Shown().back();
    EXPECT_EQ(box.kind, MsgKind::Confirmation);
    EXPECT_EQ(box.buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(box.text,
              "決算書の間に次の差異があります。\r"
              "「別途積立金」の期末残高: 貸借対照表 1,000,000円、株主資本等変動計算書（割り当てな"
              "し） 0円（差額 1,000,000円）\r"
              "差異があるまま中間ファイルを保存しますか？");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(ManifestPath(file)));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(Page(), "page5");
    EXPECT_EQ(form_->ResultCode(), RunResult::Cancelled);

    messages_.Answer(MsgResult::Yes);
    Next();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(messages_.Shown().back().text, "中間ファイルが作成されました。\r");
    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(file, &error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_TRUE(manifest->DifferencesAccepted);
    EXPECT_FALSE(AllAgree(manifest->Checks));
    EXPECT_EQ(manifest->FileSha256, FileSha256(file));
    EXPECT_EQ(manifest->Conditions.CatalogueRec, 1);
}

}  // namespace
}  // namespace kerna
