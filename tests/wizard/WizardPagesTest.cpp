// The wizard window driven end to end on a demo installation (offscreen): the logon, the data
// page with the data selection launched by name, the period rules of the conditions page, the
// equity assignments with their dialog and the Delete key, the output file rules, the summary
// and Finish, which writes the same file as the headless export; a notice-type stop and a
// correction; and the run of a calling program. Every box is answered by the scripted messages.
//
// The data selection under "BzDataSenkaku" is a stand-in here that chooses the folder the test
// names, as the real dialog does when the user picks a row.

#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/CallerChannel.h"
#include "shell/ProcessLauncher.h"
#include "tests/wizard/StandInSelection.h"
#include "tests/wizard/WizardDriver.h"

namespace kerna {
namespace {

using test::Child;
using test::Demo;
using test::kGolden;
using test::StandInSelection;
using test::Texts;
using test::WhenModal;

class WizardPagesTest : public test::WizardDriver {
  protected:
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterProcess<StandInSelection>("BzDataSenkaku");
        StandInSelection::Answers().clear();
        StandInSelection::Launches().clear();
        StandInSelection::OpenedOn().clear();
    }
    // The data page's button with the stand-in choosing the demo's data rec.
    void ChooseData(int rec) {
        StandInSelection::Answers().push_back({1, Demo().DataDir(rec)});
        QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    }
};

TEST_F(WizardPagesTest, Rec1FromTheDataPageToTheWrittenFile) {
    Start();
    EXPECT_EQ(W<ui::TxWizard>("Wizard1").Pages(),
              QStringList({"page1", "page2", "page3", "page9", "page4", "page5"}));
    EXPECT_EQ(form_->size(), QSize(677, 439));
    EXPECT_EQ(Page(), "page1");
    Next();
    ASSERT_EQ(Page(), "page2");

    // Next without a data.
    Next();
    EXPECT_EQ(Page(), "page2");
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(
        messages_.Shown()[0].text,
        "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。");
    EXPECT_EQ(messages_.Shown()[0].kind, MsgKind::Warning);

    ChooseData(1);
    ASSERT_EQ(StandInSelection::Launches().size(), 1u);
    EXPECT_EQ(StandInSelection::Launches()[0],
              (std::vector<std::string>{"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0",
                                        "DataVerMajor=10", "FormStyle=2"}));
    EXPECT_EQ(form_->DataInfoLines(),
              QStringList({"データ区分=法人", "会社名=株式会社ベルダ商事", "会計年度=12期",
                           "会計期間=2025/04/01 ～ 2026/03/31"}));
    EXPECT_TRUE(form_->DataConnected);

    // Cancelling the selection in its first pass keeps the data chosen before.
    StandInSelection::Answers().push_back({2, ""});
    QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    EXPECT_EQ(Env().CurrentDataDir, Demo().DataDir(1));
    EXPECT_TRUE(form_->DataConnected);
    EXPECT_EQ(form_->DataInfoLines().size(), 4);

    Next();
    ASSERT_EQ(Page(), "page3");
    auto& panel = W<ui::TxKikanPanel16>("xKikanPanel3a");
    EXPECT_TRUE(W<QLabel>("lblKikanComment").isVisible());
    EXPECT_EQ(panel.Stno(), 0);
    EXPECT_EQ(panel.Edno(), 15);
    EXPECT_TRUE(W<QRadioButton>("RadioButton3b").isChecked()) << "REC 1 is kept tax-exclusive";
    // A mouse selection up to the sixth month is the first half, a later one the full year.
    ClickPanelCell(3);
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(0, 7));
    ClickPanelCell(10);
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(0, 15));
    // The same rule when the page is left.
    panel.SetStno(2);
    panel.SetEdno(3);
    Next();
    ASSERT_EQ(Page(), "page9");
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(0, 7));
    Back();
    panel.SetEdno(10);
    Next();
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(0, 15));

    // The equity lines are assigned by name.
    ASSERT_EQ(Page(), "page9");
    EXPECT_TRUE(W<QCheckBox>("SakuseiCheck9").isChecked());
    EXPECT_FALSE(W<QFrame>("pnlHojinIryou").isVisible());
    EXPECT_EQ(Assigned("KamokuList9a", "資本金"), "資本金");
    EXPECT_EQ(Assigned("KamokuList9a", "繰越利益剰余金"), "繰越利益剰余金");
    EXPECT_EQ(Assigned("KamokuList9b", "剰余金の配当"), "剰余金の配当");
    // Delete empties a line; Next then names it.
    auto& accounts = W<QTableWidget>("KamokuList9a");
    accounts.setCurrentCell(Row("KamokuList9a", "資本金"), 0);
    QTest::keyClick(&accounts, Qt::Key_Delete);
    EXPECT_EQ(Assigned("KamokuList9a", "資本金"), "");
    const size_t before = messages_.Shown().size();
    Next();
    EXPECT_EQ(Page(), "page9");
    ASSERT_EQ(messages_.Shown().size(), before + 1);
    EXPECT_EQ(messages_.Shown().back().text,
              "[勘定科目]リストで\"資本金\"の割り当てが行われていません。\r\r"
              "全ての項目を割り当ててから[次へ]をｸﾘｯｸしてください。\r");
    // Assigned again through the dialog.
    Assign("KamokuList9a", "資本金", "資本金");
    EXPECT_EQ(Assigned("KamokuList9a", "資本金"), "資本金");
    Next();
    ASSERT_EQ(Page(), "page4");

    // The output file rules.
    auto& edit = W<QLineEdit>("Edit4a");
    const std::pair<const char*, const char*> refused[] = {
        {"", "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r"},
        {"/tmp/", "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r"},
        {"/rec1.xml",
         "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。\r"
         "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r"},
    };
    for (const auto& [name, warning] : refused) {
        edit.setText(name);
        Next();
        EXPECT_EQ(Page(), "page4") << name;
        EXPECT_EQ(messages_.Shown().back().text, warning) << name;
        EXPECT_EQ(W<QPushButton>("Button2").text(), "次へ(&N) >");
    }
    const std::string file = out_.File("rec1.xml");
    edit.setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    EXPECT_EQ(W<QPushButton>("Button2").text(), "完了(&F)");
    EXPECT_EQ(
        SummaryLines(),
        QStringList({"【連動元情報】", " 会社名        : 株式会社ベルダ商事",
                     " 会計年度      : 12 期", " 会計期間      : 2025年 4月 1日 ～ 2026年 3月31日",
                     "", "【計算条件】", " 計算対象期間  : 2025年 4月 ～ 26年 3月",
                     " 消費税計算区分: 税抜き", "", "【中間ﾌｧｲﾙ】",
                     " " + QString::fromStdString(file), "", "【制限事項】",
                     " １）法人決算書＞個別注記表タブ＞テンプレートで「ケルナ連動」選択時に限り、",
                     " 　　個別注記表の連動をおこないます。"}));

    const size_t beforeFinish = messages_.Shown().size();
    // The interface keeps running while the file is written: a 10 ms timer goes on ticking.
    // The longest gap is only printed; its bound (200 ms) is wizard_finish_bench's to measure,
    // as a timing under a loaded test run says nothing about the program.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    QElapsedTimer finish;
    finish.start();
    sinceTick.start();
    probe.start(10);
    Next();
    probe.stop();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    EXPECT_GE(ticks, 1) << "no events while the file was written (" << finish.elapsed() << " ms)";
    std::fprintf(stderr, "Finish: %lld ms, %d ticks, longest event gap %lld ms\n",
                 static_cast<long long>(finish.elapsed()), ticks,
                 static_cast<long long>(longestGap));
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    ASSERT_EQ(messages_.Shown().size(), beforeFinish + 1);
    EXPECT_EQ(messages_.Shown().back().text, "中間ファイルが作成されました。\r");
    EXPECT_TRUE(test::ReadFile(file) == test::ReadFile(kGolden))
        << "not the headless export's file";
}

TEST_F(WizardPagesTest, MidYearDataIsAlwaysTakenForTheFullYear) {
    Start();
    Next();
    ChooseData(2);
    Next();
    ASSERT_EQ(Page(), "page3");
    auto& panel = W<ui::TxKikanPanel16>("xKikanPanel3a");
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(5, 15));
    // A mouse selection of a shorter range is widened with the panel's notice.
    messages_.Answer(MsgResult::Ok);
    ClickPanelCell(8);
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(5, 15));
    EXPECT_EQ(Texts(messages_.Shown()),
              std::vector<std::string>{"期中開始のため、計算対象期間は「通期」を設定します。\r"});
    // Leaving the page with a shorter range: the page's notice.
    panel.SetEdno(9);
    Next();
    ASSERT_EQ(Page(), "page9");
    EXPECT_EQ(std::make_pair(panel.Stno(), panel.Edno()), std::make_pair(5, 15));
    ASSERT_EQ(messages_.Shown().size(), 2u);
    EXPECT_EQ(messages_.Shown()[1].text, "期中開始のため、計算対象期間は通期に設定します。\r");
    EXPECT_EQ(messages_.Shown()[1].kind, MsgKind::Information);
    // Already the full year: no notice.
    Back();
    Next();
    EXPECT_EQ(messages_.Shown().size(), 2u);
}

TEST_F(WizardPagesTest, MedicalCorporationShowsTheNoticeInsteadOfTheAssignments) {
    Start();
    Next();
    ChooseData(4);
    Next();
    Next();
    ASSERT_EQ(Page(), "page9");
    EXPECT_TRUE(W<QFrame>("pnlHojinIryou").isVisible());
    EXPECT_FALSE(W<QCheckBox>("SakuseiCheck9").isChecked());
    EXPECT_FALSE(W<QCheckBox>("SakuseiCheck9").isEnabled());
    Next();
    EXPECT_EQ(Page(), "page4");
    EXPECT_TRUE(messages_.Shown().empty());
}

// 繰越利益剰余金 assigned to 資本金, which takes neither the dividend nor the net income: the
// builder's warning and the notice stop the run, the window stays; corrected, Finish writes.
TEST_F(WizardPagesTest, NoticeStopKeepsTheWindowAndACorrectionFinishes) {
    Start();
    Next();
    ChooseData(1);
    Next();
    ClickPanelCell(10);
    QTest::mouseClick(&W<QRadioButton>("RadioButton3b"), Qt::LeftButton);
    Next();
    ASSERT_EQ(Page(), "page9");
    Assign("KamokuList9a", "繰越利益剰余金", "資本金");
    EXPECT_EQ(Assigned("KamokuList9a", "繰越利益剰余金"), "資本金");
    Next();
    const std::string file = out_.File("stopped.xml");
    test::WriteFile(file, "previous");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    Next();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(Page(), "page5");
    EXPECT_EQ(form_->ResultCode(), RunResult::Cancelled);
    EXPECT_TRUE(test::ReadFile(file) == "previous") << "the previous file was replaced";
    ASSERT_GE(messages_.Shown().size(), 2u);
    EXPECT_NE(
        messages_.Shown().back().text.find("株主資本等変動計算書に項目の不整合がありました。"),
        std::string::npos);
    EXPECT_EQ(messages_.Shown().back().kind, MsgKind::Information);

    Back();
    Back();
    ASSERT_EQ(Page(), "page9");
    Assign("KamokuList9a", "繰越利益剰余金", "繰越利益剰余金");
    Next();
    Next();
    ASSERT_EQ(Page(), "page5");
    Next();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    EXPECT_TRUE(test::ReadFile(file) == test::ReadFile(kGolden)) << "not the golden file";
}

// The medical corporation REC 4 with its audit-year setting cleared: Finish stops with the
// reason as a notice and the window stays for the correction (it closed as a failed write);
// with the setting restored, Finish writes.
TEST_F(WizardPagesTest, AClearedAuditDateKeepsTheWindowForTheCorrection) {
    const auto auditYear = [](const char* text) {
        test::RunIsql(std::string("UPDATE ACCREG SET ATEXT = '") + text +
                          "' WHERE AGROUP = '決算書' AND ACODE = '監査年';\nCOMMIT;\n",
                      Demo().UserDb(4));
    };
    auditYear(" ");
    Start();
    Next();
    ChooseData(4);
    Next();
    Next();
    ASSERT_EQ(Page(), "page9");
    Next();
    const std::string file = out_.File("medical.xml");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    Next();
    const bool stayed = form_->isVisible();
    const RunResult stopped = form_->ResultCode();
    const test::ShownMessage shown =
        messages_.Shown().empty() ? test::ShownMessage{} : messages_.Shown().back();
    if (stayed) {
        // Corrected through the wizard's own open connection, which holds the data.
        db::Transaction tr(db::DM().IBDatabaseDAT, db::kReadCommitted);
        tr.StartTransaction();
        db::Query(db::DM().IBDatabaseDAT, tr,
                  "UPDATE ACCREG SET ATEXT = '38' WHERE AGROUP = '決算書' AND ACODE = '監査年'")
            .ExecSQL();
        tr.Commit();
        Next();
    }
    auditYear("38");
    ASSERT_TRUE(stayed) << shown.text;
    EXPECT_EQ(stopped, RunResult::Cancelled);
    EXPECT_EQ(shown.kind, MsgKind::Information);
    EXPECT_EQ(shown.text,
              "決算書の設定「監査年」が整数ではありません。\r"
              "決算書の設定を見直してから、もう一度[完了]ボタンを押してください。\r");
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(WizardPagesTest, RefusedDataAsksAgainAndTheNextChoiceOpens) {
    // Operator 11 has no right on REC 3; the box's OK opens the selection again.
    Start({}, "11", "yamada");
    Next();
    StandInSelection::Answers().push_back({1, Demo().DataDir(3)});
    messages_.Answer(MsgResult::Ok);
    ChooseData(1);
    EXPECT_EQ(StandInSelection::Launches().size(), 2u);
    EXPECT_EQ(Texts(messages_.Shown()),
              std::vector<std::string>{"このデータを扱う権限がありません。\r"
                                       "データ選択画面を開き、別のデータを選択しますか？\r"});
    EXPECT_EQ(Env().CurrentDataDir, Demo().DataDir(1));
    EXPECT_EQ(form_->DataInfoLines().value(1), "会社名=株式会社ベルダ商事");

    // Refused again, and Cancel: no data at all.
    StandInSelection::Answers().push_back({1, Demo().DataDir(3)});
    messages_.Answer(MsgResult::Cancel);
    QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    EXPECT_EQ(Env().CurrentDataDir, "");
    EXPECT_FALSE(form_->DataConnected);
    EXPECT_TRUE(form_->DataInfoLines().isEmpty());
}

// Area 8 is a data kept on the file server whose working copy was never fetched: the fetch
// step refuses it and the selection opens again, where REC 1 is chosen.
TEST_F(WizardPagesTest, SharedDataNotFetchedOpensTheSelectionAgain) {
    Start();
    Next();
    StandInSelection::Answers().push_back({1, Demo().DataDir(8)});
    ChooseData(1);
    EXPECT_EQ(StandInSelection::Launches().size(), 2u);
    EXPECT_EQ(Texts(messages_.Shown()),
              std::vector<std::string>{
                  "このデータは共有取得が行われていません。データ選択画面を開きます。"});
    EXPECT_EQ(Env().CurrentDataDir, Demo().DataDir(1));
    EXPECT_TRUE(form_->DataConnected);
}

// The shared REC 8 chosen with the automatic transfer on while its area on the file server is
// gone: the fetch fails and the selection opens again on the shared row (it opened on REC 1, the
// data chosen before); a cancel there goes back to REC 1.
TEST_F(WizardPagesTest, AFailedSharedFetchReopensTheSelectionOnTheSharedRow) {
    const std::string server = Demo().Path() + "/shared-server/BeldaData/Zaimu/data/0008";
    Start();
    Next();
    ChooseData(1);
    ASSERT_TRUE(form_->DataConnected);
    db::OpeInfo().KyoyuDataAuto = true;
    std::filesystem::rename(server, server + ".away");
    StandInSelection::Answers().push_back({1, Demo().DataDir(8)});
    StandInSelection::Answers().push_back({2, ""});
    QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    std::filesystem::rename(server + ".away", server);
    ASSERT_EQ(StandInSelection::OpenedOn().size(), 3u);
    EXPECT_EQ(StandInSelection::OpenedOn()[1], Demo().DataDir(1));
    EXPECT_EQ(StandInSelection::OpenedOn()[2], Demo().DataDir(8));
    EXPECT_EQ(Env().CurrentDataDir, Demo().DataDir(1));
    EXPECT_TRUE(form_->DataConnected);
    const std::vector<std::string> texts = Texts(messages_.Shown());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("共有サーバーが起動していない") != std::string::npos;
    })) << (texts.empty() ? "" : texts.back());
}

TEST_F(WizardPagesTest, CallerModeHasNoFilePageNoSuccessBoxAndNotifiesTheCaller) {
    platform::CallerListener caller(4711);
    ASSERT_TRUE(caller.Ok());
    const std::string file = out_.File("caller.xml");
    Start({"4711,1025,5," + file});
    EXPECT_EQ(W<ui::TxWizard>("Wizard1").Pages(),
              QStringList({"page1", "page2", "page3", "page9", "page5"}));
    EXPECT_EQ(W<QPlainTextEdit>("Memo1a").toPlainText(),
              "『Belda財務10』から『法人税のケルナ』へデータの連動をおこないます。");
    Next();
    ChooseData(1);
    Next();
    Next();
    Next();
    ASSERT_EQ(Page(), "page5");
    const QStringList summary = SummaryLines();
    EXPECT_FALSE(summary.contains("【中間ﾌｧｲﾙ】"));
    EXPECT_TRUE(summary.contains(" 計算対象期間  : 2025年 4月 ～ 26年 3月"));
    Next();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Written);
    EXPECT_TRUE(messages_.Shown().empty()) << "no success box for a caller";
    EXPECT_FALSE(test::ReadFile(file).empty());
    form_.reset();
    const std::optional<platform::CallerNotice> notice = caller.Wait(5000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->CallerMessage, 1025);
    EXPECT_EQ(notice->CallerParam, 5);
    EXPECT_EQ(notice->ResultCode, 0);
}

TEST_F(WizardPagesTest, CancelAsksAndEndsWithResultOne) {
    Start();
    messages_.Answer(MsgResult::No);
    QTest::mouseClick(&W<QPushButton>("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(form_->isVisible());
    messages_.Answer(MsgResult::Yes);
    QTest::mouseClick(&W<QPushButton>("btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->ResultCode(), RunResult::Cancelled);
    EXPECT_EQ(Texts(messages_.Shown()),
              std::vector<std::string>(2,
                                       "[キャンセル]ボタンが押されました。\r"
                                       "連動データの作成ウィザードを終了してもよろしいですか？\r"));
}

}  // namespace
}  // namespace kerna
