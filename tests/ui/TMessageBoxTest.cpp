// The state report box driven offscreen: its modes, the detail lines, the agreement box and
// where the focus starts.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/support/ModalDriver.h"
#include "ui/TMessageBox.h"

namespace kerna::ui {
namespace {

using test::KeyTarget;
using test::ShownButtons;
using test::WhenModalShown;

// The defaults are set first and then partly overwritten. Fields not named here, such as those for
// the agreement, keep what the initialisation gave them.
TMessageInfoRec Report(std::uint8_t mode, std::vector<std::string> lines) {
    TMessageInfoRec rec;
    InitMessageInfoRec(rec);
    rec.Mode = mode;
    rec.Title = "データ選択";
    rec.Message = "このデータは使用できません。";
    rec.Lines = std::move(lines);
    return rec;
}

// The record is const, so the button's result is the only thing that comes back from the box.
int RunBox(const TMessageInfoRec& rec, std::function<void(QWidget* box)> act) {
    WhenModalShown(std::move(act));
    return ShowMessageBox(rec);
}

// Space presses whichever button has the focus, so it also proves that OK has it from the start.
// Escape must give the same mrOk, because this mode has no Cancel to answer with.
TEST(TMessageBox, ModeOneWithoutDetailsShowsTitleMessageAndOneOk) {
    for (Qt::Key answer : {Qt::Key_Space, Qt::Key_Escape}) {
        const int result = RunBox(Report(mmOk, {}), [answer](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "データ選択");
            auto* message = box->findChild<QLabel*>("MessageLabel");
            EXPECT_EQ(message->text(), "このデータは使用できません。");
            EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            EXPECT_TRUE(message->wordWrap());
            // The list and the check box exist in this mode too and are only hidden, so they can
            // be looked up by name.
            EXPECT_FALSE(box->findChild<QPlainTextEdit*>("DetailMemo")->isVisible());
            EXPECT_FALSE(box->findChild<QCheckBox*>("AgreeCheck")->isVisible());
            const std::vector<QPushButton*> buttons = ShownButtons(box);
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttons[0]->text(), "OK");
            EXPECT_EQ(box->focusWidget(), buttons[0]);
            QTest::keyClick(KeyTarget(box), answer);
        });
        EXPECT_EQ(result, mrOk);
    }
}

// The same mode is shown twice, first without details and then with three lines, so the two
// heights differ only through the detail list.
TEST(TMessageBox, DetailLinesStandInAReadOnlyListThatTheBoxShrinksWithout) {
    int withoutHeight = 0;
    RunBox(Report(mmOkCancel, {}), [&](QWidget* box) {
        withoutHeight = box->height();
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
    int memoHeight = 0;
    int withHeight = 0;
    const int result = RunBox(
        Report(mmOkCancel, {"状態: 使用中", "使用者: 山田", "端末: PC-01"}), [&](QWidget* box) {
            auto* memo = box->findChild<QPlainTextEdit*>("DetailMemo");
            EXPECT_TRUE(memo->isVisible());
            EXPECT_TRUE(memo->isReadOnly());
            // The text of the list joins its lines with a line feed and has none after the last,
            // so three entries give two breaks.
            EXPECT_EQ(memo->toPlainText(), "状態: 使用中\n使用者: 山田\n端末: PC-01");
            memoHeight = memo->height();
            withHeight = box->height();
            auto* cancel = box->findChild<QPushButton*>("CancelButton");
            EXPECT_EQ(cancel->text(), "キャンセル");
            // With both buttons present the focus starts on Cancel, so a key pressed in haste
            // doesn't confirm.
            EXPECT_EQ(box->focusWidget(), cancel);
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
    EXPECT_EQ(result, mrCancel);
    // The box must lose at least the list's full height when there are no details; hiding the list
    // and leaving an empty gap would fail here.
    EXPECT_GE(withHeight - withoutHeight, memoHeight);
}

// The data selection's report of a data in use: a message of two lines and eight detail lines.
TEST(TMessageBox, StateReportShowsItsMessageLinesAndEveryDetailLineWithoutScrolling) {
    TMessageInfoRec rec = Report(mmOk, {"【データフォルダ】", "　/data/0001", "", "【オペレータ】",
                                        "　11", "", "【オペレータ名】", "　山田　花子"});
    // The message separates its lines with a lone CR, which the label has to show as a line feed.
    rec.Message =
        "このデータは使用中のため処理が行えません。\r前回、異常終了した場合は情報ボタン"
        "を押してデータの状態をクリアして下さい。";
    RunBox(rec, [](QWidget* box) {
        EXPECT_EQ(box->findChild<QLabel*>("MessageLabel")->text(),
                  "このデータは使用中のため処理が行えません。\n前回、異常終了した場合は情報ボタン"
                  "を押してデータの状態をクリアして下さい。");
        // A scroll bar whose maximum is 0 has nowhere to go, so all eight lines fit, including the
        // two empty ones.
        EXPECT_EQ(box->findChild<QPlainTextEdit*>("DetailMemo")->verticalScrollBar()->maximum(), 0);
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
}

// A folder wider than the box widens the list so the line shows whole; one wider than the
// screen allows scrolls sideways, and its scroll bar takes no room from the eight lines.
TEST(TMessageBox, AWideLineNeitherCutsNorHidesTheEightLines) {
    const std::string wide =
        "　/home/keiri/.local/share/Belda/Zaimu/DATA/0002/合算データ/子会社/第二営業部/本社";
    const std::string wider = "　" + std::string(400, 'W');
    for (const std::string& folder : {wide, wider}) {
        SCOPED_TRACE(folder.size());
        TMessageInfoRec rec = Report(mmOk, {"【データフォルダ】", folder, "", "【オペレータ】",
                                            "　11", "", "【オペレータ名】", "　山田　花子"});
        RunBox(rec, [&](QWidget* box) {
            auto* memo = box->findChild<QPlainTextEdit*>("DetailMemo");
            EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(memo->viewport()->width(), memo->width() - 2 * memo->frameWidth());
            if (folder == wide) {
                EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
            }
            EXPECT_EQ(box->findChild<QLabel*>("MessageLabel")->width() <= memo->width(), true);
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
    }
}

// A message taller than a third of the screen scrolls inside the box; none of it is dropped.
TEST(TMessageBox, AVeryLongMessageScrollsWhole) {
    TMessageInfoRec rec = Report(mmOk, {});
    rec.Message.clear();
    for (int i = 1; i <= 80; ++i) rec.Message += "行" + std::to_string(i) + "\r";
    RunBox(rec, [](QWidget* box) {
        auto* label = box->findChild<QLabel*>("MessageLabel");
        EXPECT_TRUE(label->text().endsWith("行80"));
        auto* area = box->findChild<QScrollArea*>("MessageArea");
        ASSERT_TRUE(area);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
}

// The buttons are found by object name, not by caption or position, so this checks only which
// result belongs to which button.
TEST(TMessageBox, OkAndCancelAnswerTheirResults) {
    const std::pair<const char*, int> cases[] = {{"OkButton", mrOk}, {"CancelButton", mrCancel}};
    for (const auto& [name, expected] : cases) {
        const char* button = name;
        const int result = RunBox(Report(mmOkCancel, {"一行"}), [button](QWidget* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        EXPECT_EQ(result, expected) << name;
    }
}

// Both modes show the check box, and they differ in OK alone: mmAgreeRequired keeps it disabled
// until the tick, mmAgreeShown has it enabled from the start and the tick must not change that.
TEST(TMessageBox, AgreementRequiredInModeTwoShownOnlyInModeThree) {
    for (std::uint8_t mode : {mmAgreeRequired, mmAgreeShown}) {
        SCOPED_TRACE(int(mode));
        const int result = RunBox(Report(mode, {"一行"}), [mode](QWidget* box) {
            auto* agree = box->findChild<QCheckBox*>("AgreeCheck");
            auto* ok = box->findChild<QPushButton*>("OkButton");
            EXPECT_TRUE(agree->isVisible());
            EXPECT_EQ(agree->text(), "同意する");
            EXPECT_EQ(ok->isEnabled(), mode == mmAgreeShown);
            // A check box reacts only on its mark and text, and its widget may be much wider.
            // Eight pixels from the left hits the mark, where the default click in the centre
            // could miss.
            QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(8, agree->height() / 2));
            EXPECT_TRUE(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_EQ(result, mrOk);
    }
}

// The message grows by 400 sentences of ten characters and the list gets 2000 lines, so either
// part alone asks for more height than a usual screen has. The box must limit both and still close
// on Escape.
TEST(TMessageBox, AVeryLongMessageStaysOnTheScreen) {
    TMessageInfoRec rec = Report(mmOk, {});
    for (int i = 0; i < 400; ++i) rec.Message += "長いメッセージです。";
    rec.Lines.assign(2000, "詳細行");
    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    RunBox(rec, [screenHeight](QWidget* box) {
        EXPECT_LE(box->height(), screenHeight);
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
}

}  // namespace
}  // namespace kerna::ui
