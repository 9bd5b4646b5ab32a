// The program's message service through the real box: the kind gives the icon, the button
// choice gives the system's buttons, every answer (and ESC) comes back as the caller's result,
// and the text's lines fill the box's lines.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>

#include "tests/support/ModalDriver.h"
#include "ui/LinkLabel.h"
#include "ui/QtMessageService.h"

namespace kerna::ui {
namespace {

using test::KeyTarget;
using test::ShownButtons;
using test::WhenModalShown;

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
            const QImage wanted = box->style()->standardIcon(icon).pixmap(32, 32).toImage();
            EXPECT_EQ(shown, wanted);
            QTest::keyClick(KeyTarget(box), Qt::Key_Escape);
        });
    }
}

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
        for (size_t pressed = 0; pressed <= c.results.size(); ++pressed) {
            const MsgResult result = ShowThroughService(
                MsgKind::Confirmation, "よろしいですか？", c.buttons, [&](QWidget* box) {
                    const std::vector<QPushButton*> buttons = ShownButtons(box);
                    QStringList captions;
                    for (const QPushButton* button : buttons) captions << button->text();
                    EXPECT_EQ(captions, c.captions);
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

TEST(QtMessageService, TextLinesFillTheBoxLinesUpToTen) {
    const struct {
        std::string text;
        QStringList lines;
    } cases[] = {
        {"接続できません。\r\n理由: 権限がありません\r\r再実行してください。",
         {"接続できません。", "理由: 権限がありません", "", "再実行してください。"}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const auto& c : cases) {
        ShowThroughService(MsgKind::Error, c.text, MsgButtons::Ok, [&c](QWidget* box) {
            QStringList lines;
            for (int i = 1; i <= 10; ++i) {
                lines << box->findChild<LinkLabel*>(QString("MessageLine%1").arg(i))->text();
            }
            while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
            EXPECT_EQ(lines, c.lines);
            QTest::keyClick(KeyTarget(box), Qt::Key_Return);
        });
    }
}

}  // namespace
}  // namespace kerna::ui
