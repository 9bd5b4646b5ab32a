// The program's message service through the real box: the kind gives the icon, the button
// choice gives the system's buttons, every answer (and ESC) comes back as the caller's result,
// and the text's lines fill the box's lines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>

#include "db/TDM.h"
#include "tests/support/ModalDriver.h"
#include "ui/LinkLabel.h"
#include "ui/QtMessageService.h"
#include "ui/TMessageBox.h"

namespace kerna::ui {
namespace {

using test::KeyTarget;
using test::ShownButtons;
using test::WhenModalShown;

// The act must be armed before Show, because Show returns only after the box has closed. For the
// same reason the act may capture the caller's locals by reference. It has to close the box
// itself.
MsgResult ShowThroughService(MsgKind kind, const std::string& text, MsgButtons buttons,
                             std::function<void(QWidget* box)> act) {
    WhenModalShown(std::move(act));
    return QtMessageService().Show(kind, "連動ﾃﾞｰﾀの作成", text, buttons);
}

TEST(QtMessageService, KindGivesTheIcon) {
    const std::pair<MsgKind, QStyle::StandardPixmap> cases[] = {
        {MsgKind::Warning, QStyle::SP_MessageBoxWarning},
        {MsgKind::Error, QStyle::SP_MessageBoxCritical},
        {MsgKind::Information, QStyle::SP_MessageBoxInformation},
        {MsgKind::Confirmation, QStyle::SP_MessageBoxQuestion},
    };
    for (const auto& [kind, icon] : cases) {
        SCOPED_TRACE(int(icon));
        ShowThroughService(kind, "本文", MsgButtons::Ok, [icon](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "連動ﾃﾞｰﾀの作成");
            const QImage shown = box->findChild<QLabel*>("IconImage")->pixmap().toImage();
            // Pixmaps have no comparison by content, so both icons are turned into images at 32 by
            // 32 and compared pixel by pixel.
            const QImage wanted = box->style()->standardIcon(icon).pixmap(32, 32).toImage();
            EXPECT_EQ(shown, wanted);
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
    }
}

// Captions and results run in parallel from left to right, so the button at an index must give the
// result at that index. Escape has its own column: it gives Cancel where there is one, No for the
// two yes/no choices, and the sole button's result otherwise.
TEST(QtMessageService, ButtonsAndTheirAnswers) {
    const struct {
        MsgButtons buttons;
        QStringList captions;
        std::vector<MsgResult> results;
        MsgResult escape;
    } cases[] = {
        {MsgButtons::Ok, {"OK(&O)"}, {MsgResult::Ok}, MsgResult::Ok},
        {MsgButtons::OkCancel,
         {"OK(&O)", "ｷｬﾝｾﾙ(&C)"},
         {MsgResult::Ok, MsgResult::Cancel},
         MsgResult::Cancel},
        {MsgButtons::YesNo,
         {"はい(&Y)", "いいえ(&N)"},
         {MsgResult::Yes, MsgResult::No},
         MsgResult::No},
        {MsgButtons::YesNoCancel,
         {"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ(&C)"},
         {MsgResult::Yes, MsgResult::No, MsgResult::Cancel},
         MsgResult::Cancel},
        {MsgButtons::Yes, {"はい(&Y)"}, {MsgResult::Yes}, MsgResult::Yes},
        {MsgButtons::YesNoDefaultNo,
         {"はい(&Y)", "いいえ(&N)"},
         {MsgResult::Yes, MsgResult::No},
         MsgResult::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions.join(",").toStdString());
        // One pass more than there are buttons: the last one presses Escape instead. For YesNo,
        // pass 0 clicks Yes, pass 1 clicks No and pass 2 presses Escape, which must give No. Each
        // pass needs a new box, since an answer closes it.
        for (size_t pressed = 0; pressed <= c.results.size(); ++pressed) {
            const MsgResult result = ShowThroughService(
                MsgKind::Confirmation, "よろしいですか？", c.buttons, [&](QWidget* box) {
                    const std::vector<QPushButton*> buttons = ShownButtons(box);
                    QStringList captions;
                    for (const QPushButton* button : buttons) captions << button->text();
                    EXPECT_EQ(captions, c.captions);
                    // Compared with the buttons really found, so a missing button leads to Escape
                    // and a failed expectation, not to an index past the end.
                    if (pressed < buttons.size()) {
                        QTest::mouseClick(buttons[pressed], Qt::LeftButton);
                    } else {
                        QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
                    }
                });
            EXPECT_EQ(result, pressed < c.results.size() ? c.results[pressed] : c.escape)
                << "answer " << pressed;
        }
    }
}

// Enter gives the default answer: Yes for an ordinary question, No where saying yes must be a
// choice of its own.
TEST(QtMessageService, EnterAnswersTheDefaultButton) {
    const std::pair<MsgButtons, MsgResult> cases[] = {
        {MsgButtons::YesNo, MsgResult::Yes},
        {MsgButtons::YesNoDefaultNo, MsgResult::No},
    };
    for (const auto& [buttons, answer] : cases) {
        const MsgResult result = ShowThroughService(
            MsgKind::Confirmation, "保存しますか？", buttons,
            [](QWidget* box) { QTest::keyClick(KeyTarget(box), Qt::Key_Return); });
        EXPECT_EQ(result, answer) << static_cast<int>(buttons);
    }
}

QStringList BoxLines(const QWidget* box) {
    QStringList lines;
    for (int i = 1; i <= 10; ++i) {
        lines << box->findChild<LinkLabel*>(QString("MessageLine%1").arg(i))->text();
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The detail area's lines; empty when the box shows none.
QStringList DetailLines(const QWidget* box) {
    const auto* memo = box->findChild<QPlainTextEdit*>("DetailMemo");
    if (!memo || !memo->isVisibleTo(box)) return {};
    return memo->toPlainText().split('\n');
}

// A text of more than ten lines keeps every one on the box: the first ten in its lines, the
// rest in the detail area, which stands inside the box above the buttons.
TEST(QtMessageService, TextLinesFillTheBoxLinesAndTheRestGoToTheDetailArea) {
    const struct {
        std::string text;
        QStringList lines;
        QStringList details;
    } cases[] = {
        {"接続できません。\r\n理由: 権限がありません\r\r再実行してください。",
         {"接続できません。", "理由: 権限がありません", "", "再実行してください。"},
         {}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {"11", "12"}},
    };
    for (const auto& c : cases) {
        ShowThroughService(MsgKind::Error, c.text, MsgButtons::Ok, [&c](QWidget* box) {
            EXPECT_EQ(BoxLines(box), c.lines);
            EXPECT_EQ(DetailLines(box), c.details);
            if (!c.details.isEmpty()) {
                const auto* memo = box->findChild<QPlainTextEdit*>("DetailMemo");
                EXPECT_TRUE(box->rect().contains(memo->geometry()));
                EXPECT_LT(memo->geometry().bottom(), ShownButtons(box)[0]->y());
                EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
            }
            QTest::keyClick(KeyTarget(box), Qt::Key_Return);
        });
    }
}

// A database error as the error reporter shows it: the message and the detail heading in the
// box's lines, and below them every detail line, the Japanese explanation of the code last
// (the eleventh line, which the ten lines alone used to drop).
TEST(QtMessageService, ADatabaseErrorShowsItsDetailsWhole) {
    const QStringList firebird = {"Dynamic SQL Error", "-SQL error code = -204", "-Table unknown",
                                  "-KAMOKU_ZAN", "-At line 1, column 15"};
    std::unique_ptr<MessageService> previous =
        SetMessageService(std::make_unique<QtMessageService>());
    QStringList lines;
    QStringList details;
    int hidden = -1;
    WhenModalShown([&](QWidget* box) {
        lines = BoxLines(box);
        details = DetailLines(box);
        hidden = box->findChild<QPlainTextEdit*>("DetailMemo")->verticalScrollBar()->maximum();
        QTest::keyClick(KeyTarget(box), Qt::Key_Return);
    });
    db::ShowError("決算書の集計処理に失敗しました。\r処理を中止します。",
                  "IBXエラーコード:335544580\r" + firebird.join('\n').toStdString() +
                      "\r（テーブルが見つかりません）");
    SetMessageService(std::move(previous));
    EXPECT_EQ(lines, QStringList({"決算書の集計処理に失敗しました。", "処理を中止します。", "",
                                  "[詳細情報]"}));
    EXPECT_EQ(details, QStringList({"IBXエラーコード:335544580"}) + firebird +
                           QStringList({"（テーブルが見つかりません）"}));
    EXPECT_EQ(hidden, 0);
}

// As in the platform's boxes, a button's letter answers it without Alt; with Ctrl it does not.
TEST(QtMessageService, AButtonsLetterAnswersWithoutAlt) {
    const struct {
        MsgButtons buttons;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MsgResult answer;
    } cases[] = {
        {MsgButtons::YesNo, Qt::Key_Y, Qt::NoModifier, MsgResult::Yes},
        {MsgButtons::YesNo, Qt::Key_N, Qt::NoModifier, MsgResult::No},
        {MsgButtons::YesNoDefaultNo, Qt::Key_Y, Qt::NoModifier, MsgResult::Yes},
        {MsgButtons::YesNoCancel, Qt::Key_C, Qt::NoModifier, MsgResult::Cancel},
        {MsgButtons::OkCancel, Qt::Key_O, Qt::NoModifier, MsgResult::Ok},
        {MsgButtons::OkCancel, Qt::Key_O, Qt::ControlModifier, MsgResult::Cancel},
        {MsgButtons::YesNo, Qt::Key_X, Qt::NoModifier, MsgResult::No},
    };
    for (const auto& c : cases) {
        const MsgResult result = ShowThroughService(
            MsgKind::Confirmation, "よろしいですか？", c.buttons, [&c](QWidget* box) {
                QTest::keyClick(KeyTarget(box), c.key, c.modifiers);
                // A key the box ignored: ESC gives the dismissed answer.
                if (box->isVisible()) QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
            });
        EXPECT_EQ(result, c.answer) << int(c.buttons) << " key " << c.key;
    }
}

// A box given no title carries the application's name, never the executable's.
TEST(QtMessageService, ABoxWithoutATitleCarriesTheApplicationsName) {
    const QString saved = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("連動ﾃﾞｰﾀの作成");
    QString title;
    WhenModalShown([&title](QWidget* box) {
        title = box->windowTitle();
        QTest::keyClick(KeyTarget(box), Qt::Key_Return);
    });
    QtMessageService().Show(MsgKind::Information, "", "アプリケーションは既に起動しています。",
                            MsgButtons::Ok);
    QString stateTitle;
    WhenModalShown([&stateTitle](QWidget* box) {
        stateTitle = box->windowTitle();
        QTest::keyClick(KeyTarget(box), Qt::Key_Return);
    });
    QtMessageService().ShowState({"", {"【データフォルダ】"}, "処理が行えません。"});
    QCoreApplication::setApplicationName(saved);
    EXPECT_EQ(title, "連動ﾃﾞｰﾀの作成");
    EXPECT_EQ(stateTitle, "連動ﾃﾞｰﾀの作成");
}

// A state report goes to the state box: the lines in its detail list, the message in red, a
// single OK.
TEST(QtMessageService, AStateReportShowsTheStateBox) {
    QStringList detail;
    QString message;
    QColor colour;
    QStringList captions;
    WhenModalShown([&](QWidget* box) {
        EXPECT_TRUE(qobject_cast<TMessageBox*>(box));
        EXPECT_EQ(box->windowTitle(), "選択データの状態");
        detail = DetailLines(box);
        auto* label = box->findChild<QLabel*>("MessageLabel");
        message = label->text();
        colour = label->palette().color(QPalette::WindowText);
        for (const QPushButton* button : ShownButtons(box)) captions << button->text();
        QTest::keyClick(KeyTarget(box), Qt::Key_Return);
    });
    QtMessageService().ShowState({"選択データの状態",
                                  {"【共有データパス】", "　/srv/share/0001"},
                                  "共有サーバーが起動していない\r処理を中止します。"});
    EXPECT_EQ(detail, QStringList({"【共有データパス】", "　/srv/share/0001"}));
    EXPECT_EQ(message, "共有サーバーが起動していない\n処理を中止します。");
    EXPECT_EQ(colour, QColor(Qt::red));
    EXPECT_EQ(captions, QStringList({"OK"}));
}

}  // namespace
}  // namespace kerna::ui
