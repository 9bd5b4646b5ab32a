// The general message box driven offscreen like a user: captions and results of the button
// kinds, their placing, the agreement box, ESC, Ctrl+C, the size rules and link lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "tests/support/ModalDriver.h"
#include "ui/LinkLabel.h"
#include "ui/TMessageBox2.h"

namespace kerna::ui {
namespace {

using test::KeyTarget;
using test::ShownButtons;
using test::WhenModalShown;

// The ampersand of the shortcut letter is part of the text and so of the expected captions.
QStringList Captions(const std::vector<QPushButton*>& buttons) {
    QStringList captions;
    for (const QPushButton* button : buttons) captions << button->text();
    return captions;
}

// Labels are numbered from 1 while the record's Lines start at 0, so Lines[0] is read back with
// number 1. The result is null if the box has no such label.
LinkLabel* Line(QWidget* box, int number) {
    return box->findChild<LinkLabel*>(QString("MessageLine%1").arg(number));
}

// Shows rec; act runs on the box once it is up and must close it.
int RunBox(TMessage2InfoRec& rec, std::function<void(QWidget* box)> act) {
    // Armed first, because the next call blocks until the box is closed.
    WhenModalShown(std::move(act));
    return ShowMessageBox2(rec);
}

// The record is initialised for its type before the texts go in, so a test that sets nothing else
// gets the type's default buttons. The index is the zero-based one of Lines.
TMessage2InfoRec WithLines(std::uint8_t type,
                           const std::vector<std::pair<int, std::string>>& lines) {
    TMessage2InfoRec rec;
    InitMessage2InfoRec(type, rec);
    for (const auto& [index, text] : lines) rec.Lines[index].Text = text;
    return rec;
}

TEST(TMessageBox2, ConfirmationHasOkAndCancelSideBySideAndEscapeCancels) {
    TMessage2InfoRec rec = WithLines(mt2Confirmation, {{0, "連動データを作成しますか？"}});
    const int result = RunBox(rec, [](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "確認");
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The distance is the sum of the horizontal and vertical offsets. Two pixels are allowed,
        // as halving odd sizes can shift the centre by one in each direction.
        EXPECT_LE((box->frameGeometry().center() - screen.center()).manhattanLength(), 2);
        const std::vector<QPushButton*> buttons = ShownButtons(box);
        EXPECT_EQ(Captions(buttons), QStringList({"OK(&O)", "ｷｬﾝｾﾙ(&C)"}));
        if (buttons.size() == 2) {
            // QRect::right() is the last pixel inside, one less than x plus width. A button at 100
            // that is 90 wide ends at 189, and with its neighbour at 200 the gap is 200 - 189 - 1
            // = 10.
            EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 10);
            // The space left of the first button equals the space right of the last one, so the
            // pair as a whole is centred.
            EXPECT_EQ(buttons[0]->x() + buttons[1]->geometry().right() + 1, box->width());
            // hasFocus() also needs the window to be active, while focusWidget() names the chosen
            // button even when it isn't.
            EXPECT_TRUE(buttons[0]->hasFocus() || box->focusWidget() == buttons[0]);
        }
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrCancel);
}

// The results are written as plain numbers, so a change to the constants' values would fail here.
// Help closes the box like the others, with result 0.
TEST(TMessageBox2, EachButtonKindHasItsCaptionAndResult) {
    const struct {
        TMsg2ButtonKind kind;
        const char* caption;
        int result;
    } cases[] = {
        {mb2Yes, "はい(&Y)", 6},
        {mb2No, "いいえ(&N)", 7},
        {mb2Ok, "OK(&O)", 1},
        {mb2Cancel, "ｷｬﾝｾﾙ(&C)", 2},
        {mb2Abort, "中断(&A)", 3},
        {mb2Retry, "再試行(&R)", 4},
        {mb2Ignore, "無視(&I)", 5},
        {mb2All, "すべて(&A)", 8},
        {mb2NoToAll, "すべていいえ", 9},
        {mb2YesToAll, "すべてはい", 10},
        {mb2Help, "ヘルプ(&H)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TMessage2InfoRec rec = WithLines(mt2Information, {{0, "一行"}});
        rec.Buttons = Msg2Buttons({c.kind});
        const int result = RunBox(rec, [&c](QWidget* box) {
            const std::vector<QPushButton*> buttons = ShownButtons(box);
            // A failed ASSERT leaves only this lambda, not the test. The box then stays open until
            // the modal driver closes it with a failure of its own.
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttons[0]->text(), QString::fromUtf8(c.caption));
            EXPECT_LE(std::abs(buttons[0]->geometry().center().x() - box->width() / 2), 1);
            QTest::mouseClick(buttons[0], Qt::LeftButton);
        });
        EXPECT_EQ(result, c.result);
    }
}

// The kinds are given in reverse to show that their order in the call doesn't matter. Yes, No and
// Cancel come first in kind order, so Retry and Help are dropped.
TEST(TMessageBox2, ShowsOnlyTheFirstThreeKindsOfTheSetInKindOrder) {
    TMessage2InfoRec rec = WithLines(mt2Warning, {{0, "一行"}});
    rec.Buttons = Msg2Buttons({mb2Help, mb2Retry, mb2Cancel, mb2No, mb2Yes});
    const int result = RunBox(rec, [](QWidget* box) {
        const std::vector<QPushButton*> buttons = ShownButtons(box);
        EXPECT_EQ(Captions(buttons), QStringList({"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ(&C)"}));
        // Guards the indexes below; the mismatch itself has already been reported by the caption
        // check.
        if (buttons.size() == 3) {
            EXPECT_LE(std::abs(buttons[1]->geometry().center().x() - box->width() / 2), 1);
            EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 10);
            EXPECT_EQ(buttons[2]->x() - buttons[1]->geometry().right() - 1, 10);
            QTest::mouseClick(buttons[1], Qt::LeftButton);
        }
    });
    EXPECT_EQ(result, mrNo);
}

// The first button must follow the check box in both directions, while the second stays usable so
// that the user can always decline. The record is passed by reference, and the state of the check
// box comes back in AgreeResult.
TEST(TMessageBox2, AgreementModeOneEnablesTheFirstButtonOnlyWhileChecked) {
    TMessage2InfoRec rec = WithLines(mt2Confirmation, {{0, "注意事項を読みましたか？"}});
    rec.AgreeMode = 1;
    rec.AgreeCaption = "注意事項に同意する";
    const int result = RunBox(rec, [](QWidget* box) {
        auto* agree = box->findChild<QCheckBox*>("AgreeCheck");
        const std::vector<QPushButton*> buttons = ShownButtons(box);
        ASSERT_TRUE(agree && agree->isVisible());
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(agree->text(), "注意事項に同意する");
        EXPECT_LT(agree->geometry().bottom(), buttons[0]->y());
        EXPECT_FALSE(buttons[0]->isEnabled());
        EXPECT_TRUE(buttons[1]->isEnabled());
        QTest::mouseClick(agree, Qt::LeftButton);
        EXPECT_TRUE(buttons[0]->isEnabled());
        QTest::mouseClick(agree, Qt::LeftButton);
        EXPECT_FALSE(buttons[0]->isEnabled());
        // The box was unticked again for the check above. A disabled button ignores the click, so
        // without this third tick the next line would not close the box.
        QTest::mouseClick(agree, Qt::LeftButton);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(rec.AgreeResult, 1);
}

// Mode 2 shows the check box, while a caption of blanks hides it even in mode 1, and mode 0 hides
// it whatever the caption is. AgreeResult is 1 on the way in, so the check box starts ticked even
// where it is hidden, the first button is enabled, and the value is still 1 after Escape.
TEST(TMessageBox2, AgreementBoxWithoutTheRuleOrNotShownAtAll) {
    const struct {
        std::int32_t mode;
        const char* caption;
        bool shown;
    } cases[] = {{2, "同意する", true}, {1, "   ", false}, {0, "同意する", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TMessage2InfoRec rec = WithLines(mt2Confirmation, {{0, "一行"}});
        rec.AgreeMode = c.mode;
        rec.AgreeCaption = c.caption;
        rec.AgreeResult = 1;
        RunBox(rec, [&c](QWidget* box) {
            auto* agree = box->findChild<QCheckBox*>("AgreeCheck");
            EXPECT_EQ(agree->isVisible(), c.shown);
            EXPECT_TRUE(agree->isChecked());
            const std::vector<QPushButton*> buttons = ShownButtons(box);
            EXPECT_TRUE(buttons.at(0)->isEnabled());
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
        EXPECT_EQ(rec.AgreeResult, 1);
    }
}

TEST(TMessageBox2, CtrlCCopiesTheTitleAndAllTenLinesWithCrLf) {
    TMessage2InfoRec rec =
        WithLines(mt2Error, {{0, "ファイルを作成できません。"}, {2, "/tmp/out.xml"}});
    QString copied;
    QString copiedByKeypad;
    RunBox(rec, [&](QWidget* box) {
        // The clipboard is emptied before each shortcut, so the second text can't be left over
        // from the first.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(KeyTarget(box), Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->clear();
        // Ctrl with the keypad's 3 must copy the same text as Ctrl+C.
        QTest::keyClick(KeyTarget(box), Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
        copiedByKeypad = QGuiApplication::clipboard()->text();
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
    const QString dashes(27, '-');
    const QString expected = dashes + "\r\nエラー\r\n" + dashes +
                             "\r\nファイルを作成できません。\r\n\r\n/tmp/out.xml\r\n" +
                             QString("\r\n").repeated(7);
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(copiedByKeypad, expected);
}

// Fewer than two lines keep the area of two; blank lines between shown ones count, so the
// last line is never cut off.
TEST(TMessageBox2, HeightReachesTheLastShownLine) {
    // These are zero-based indexes of the lines that get a text. {0} and {0, 1} need the same
    // two-line area, {0, 4} needs five lines with three blank ones between, and {1, 9} needs all
    // ten.
    const std::vector<std::vector<int>> shownLines = {{0}, {0, 1}, {0, 4}, {1, 9}};
    std::vector<int> heights;
    for (const std::vector<int>& shown : shownLines) {
        TMessage2InfoRec rec = WithLines(mt2Information, {});
        for (int index : shown) rec.Lines[index].Text = "行" + std::to_string(index + 1);
        RunBox(rec, [&](QWidget* box) {
            const int buttonTop = ShownButtons(box).at(0)->y();
            for (int index : shown) {
                EXPECT_LT(Line(box, index + 1)->geometry().bottom(), buttonTop) << index;
            }
            heights.push_back(box->height());
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
    }
    // A height is recorded only when a box came up, so the count must be right before the four are
    // indexed.
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_EQ(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    EXPECT_LT(heights[2], heights[3]);
}

TEST(TMessageBox2, WidthFollowsTheWidestLineUpToTheScreen) {
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    const std::string huge(3000, 'W');
    const struct {
        std::string line;
        bool wide;
    } cases[] = {{"短い", false}, {std::string(45, 'W'), true}, {huge, true}};
    for (const auto& c : cases) {
        TMessage2InfoRec rec = WithLines(mt2Information, {{0, c.line}});
        QString copied;
        RunBox(rec, [&](QWidget* box) {
            if (c.wide) {
                EXPECT_GT(box->width(), 530);
                EXPECT_LE(Line(box, 1)->geometry().right() + 1 + 30, box->width());
            } else {
                EXPECT_EQ(box->width(), 530);
            }
            EXPECT_LE(box->width(), screenWidth);
            // A line the screen cannot hold is not cut: it stands whole in the detail area.
            const auto* memo = box->findChild<QPlainTextEdit*>("DetailMemo");
            const bool moved = memo && memo->isVisibleTo(box);
            EXPECT_EQ(moved, c.line == huge);
            if (moved) {
                EXPECT_EQ(memo->toPlainText(), QString::fromStdString(c.line));
                EXPECT_TRUE(box->rect().contains(memo->geometry()));
            } else {
                EXPECT_EQ(Line(box, 1)->text(), QString::fromStdString(c.line));
            }
            QTest::keyClick(KeyTarget(box), Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
        EXPECT_TRUE(copied.contains(QString::fromStdString(c.line)));
    }
}

// Receives links in place of a browser. The desktop services call the slot by its name, so the
// class needs Q_OBJECT and, being defined in a source file, the moc include at the end. The list
// keeps repeated openings, so a link opened twice would show.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened << url; }
};

TEST(TMessageBox2, LinkLineIsBlueUnderlinedAndTurnsPurpleOnceOpened) {
    UrlCatcher catcher;
    // Registered before the box is shown, so the click on the link reaches the catcher and not the
    // system's browser.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    TMessage2InfoRec rec = WithLines(mt2Information, {{0, "詳しくはこちら"}, {1, "平文"}});
    rec.Lines[0].Link = "https://example.com/help";
    rec.Lines[1].Color = clRed;
    RunBox(rec, [](QWidget* box) {
        LinkLabel* link = Line(box, 1);
        LinkLabel* plain = Line(box, 2);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_FALSE(plain->font().underline());
        // The plain line is clicked too, and the single address expected at the end shows that
        // this click opened nothing.
        QTest::mouseClick(plain, Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
    });
    // The handler is global to the program, so it is removed before the next test runs.
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl("https://example.com/help")}));
}

}  // namespace
}  // namespace kerna::ui

#include "TMessageBox2Test.moc"
