// The progress window offscreen: its placing with and without the cancel button, the owner
// disabled only while it is up (an exception in the work included), the line painted at once,
// the cancel button reaching a running loop, and the modal mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "ui/TxAnimation.h"
#include "ui/TxAnimeProgressDialog.h"

namespace kerna::ui {
namespace {

// Every test gets a fresh owner window with one button on it, and its own dialog_. A test sets up
// dialog_, opens the window with ShowProgress, inspects the form through Handle() while it is up,
// and ends with CloseProgress or lets ProgressGuard close it. With no OnShow handler and no
// operation argument, ShowProgress returns while the window is still up. With either of them the
// work runs inside the call, and the window is gone once the call returns or throws.
class TxAnimeProgressDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_.resize(640, 420);
        ownerButton_ = new QPushButton("次へ", &owner_);
        owner_.show();
        // A fatal failure here makes gtest skip the test body, so no test compares positions
        // against an owner that never reached the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    }

    // Members are destroyed in reverse order, so dialog_ goes before the owner it may still refer
    // to. The button is a child of owner_ and is deleted with it.
    QWidget owner_;
    QPushButton* ownerButton_ = nullptr;
    TxAnimeProgressDialog dialog_;
};

// Reads the pixels from the screen. QWidget::grab would render the widget anew and so show a text
// that had not been painted yet.
QImage Grab(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage();
}

TEST_F(TxAnimeProgressDialogTest, WithoutCancelButtonOrAnimationCaptionAndLineAreCentred) {
    dialog_.SetCaption("接続中");
    dialog_.SetInfoLabel("会計データに接続中です…");
    dialog_.SetCancelBtnShow(false);
    dialog_.ShowProgress(&owner_);
    TxProgressForm* form = dialog_.Handle();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(380, 100));
    EXPECT_EQ(form->windowTitle(), "接続中");
    EXPECT_EQ(form->Label()->text(), "会計データに接続中です…");
    EXPECT_TRUE(form->Label()->isVisible());
    // Half of the height of 100 is 50. The pixel of tolerance is for QRect::center rounding down:
    // a label at y 40 with height 20 ends at 59 and has its centre at 49.
    EXPECT_LE(std::abs(form->Label()->geometry().center().y() - 50), 1);
    EXPECT_FALSE(form->CancelButton()->isVisible());
    EXPECT_FALSE(form->Anime()->isVisible());
    // manhattanLength adds the x and y differences, so 2 allows one pixel of rounding on each
    // axis.
    EXPECT_LE((form->frameGeometry().center() - owner_.frameGeometry().center()).manhattanLength(),
              2);
    dialog_.CloseProgress();
}

TEST_F(TxAnimeProgressDialogTest, PlacesTheAnimationLineAndButton) {
    // The picture is 32 by 32 at (20, 16). A line on its right starts at x 20 + 32 + 8 = 60, and a
    // line below it at y 16 + 32 + 4 = 52.
    const struct {
        TxLabelPosition position;
        bool cancel;
        QPoint anime;
        QPoint label;
    } cases[] = {
        {TxLabelPosition::xlpRight, true, {20, 16}, {60, 24}},
        {TxLabelPosition::xlpBottom, true, {20, 16}, {20, 52}},
    };
    dialog_.SetCommonAVI(TxCommonAvi::aviBusy);
    for (const auto& c : cases) {
        dialog_.SetLabelPosition(c.position);
        dialog_.SetCancelBtnShow(c.cancel);
        dialog_.ShowProgress(&owner_);
        TxProgressForm* form = dialog_.Handle();
        EXPECT_EQ(form->Anime()->geometry(), QRect(c.anime, QSize(32, 32)));
        EXPECT_EQ(form->Label()->pos(), c.label);
        EXPECT_EQ(form->Label()->width(), 300);
        // Centred across the form's width of 380: (380 - 76) / 2 = 152.
        EXPECT_EQ(form->CancelButton()->geometry(), QRect(152, 67, 76, 23));
        EXPECT_EQ(form->CancelButton()->text(), "キャンセル");
        dialog_.CloseProgress();
    }
    // The label position is still xlpBottom from the last case, so this checks the same
    // arrangement without the button.
    dialog_.SetCancelBtnShow(false);
    dialog_.ShowProgress(&owner_);
    const QRect anime = dialog_.Handle()->Anime()->geometry();
    const QRect label = dialog_.Handle()->Label()->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(20, anime.top() + 36));
    // The rectangle runs from the top of the picture to the bottom of the line, so the two are
    // centred as one block rather than each alone.
    EXPECT_LE(std::abs(QRect(anime.topLeft(), label.bottomRight()).center().y() - 50), 1);
    // Changed while the window is up: the form has to be laid out again at once, without another
    // ShowProgress.
    dialog_.SetLabelPosition(TxLabelPosition::xlpRight);
    EXPECT_EQ(dialog_.Handle()->Anime()->y(), 30);
    EXPECT_EQ(dialog_.Handle()->Label()->x(), 60);
    dialog_.CloseProgress();
}

TEST_F(TxAnimeProgressDialogTest, OwnerIsDisabledWhileShownAndEnabledAgainAfterAnException) {
    int closes = 0;
    dialog_.OnClose = [&closes] { ++closes; };
    try {
        // The guard is given a button, yet ParentHandle() is the window that holds it. The whole
        // window has to be disabled, not just the widget passed in.
        ProgressGuard shown(dialog_, ownerButton_);
        EXPECT_FALSE(owner_.isEnabled());
        EXPECT_FALSE(ownerButton_->isEnabled());
        // Disabling a widget also disables its children, so the progress form must stay out of
        // that or its cancel button would be dead.
        EXPECT_TRUE(dialog_.Handle()->isEnabled());
        EXPECT_TRUE(dialog_.Handle()->CancelButton()->isEnabled());
        EXPECT_EQ(dialog_.ParentHandle(), &owner_);
        // Unwinding destroys the guard before the handler is entered, so the checks after the try
        // block see the state its destructor left.
        throw std::runtime_error("集計に失敗しました");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(owner_.isEnabled());
    EXPECT_TRUE(ownerButton_->isEnabled());
    EXPECT_EQ(dialog_.Handle(), nullptr);
    EXPECT_FALSE(dialog_.Running());
    EXPECT_EQ(closes, 1);
}

TEST_F(TxAnimeProgressDialogTest, InfoLabelIsPaintedWithoutTheCallerProcessingEvents) {
    dialog_.ShowProgress(&owner_);
    TxProgressForm* form = dialog_.Handle();
    QImage before = Grab(form);
    for (const char* text : {"1件目を処理中…", "2件目を処理中…", "3件目を処理中…"}) {
        dialog_.SetInfoLabel(text);
        // No event loop runs between SetInfoLabel and this grab, so a repaint that was merely
        // queued would leave the old pixels and fail the comparison.
        const QImage after = Grab(form);
        EXPECT_NE(after, before) << text;
        // Each text is compared with the one before it, not with the first picture, so every
        // single change has to reach the screen.
        before = after;
    }
    EXPECT_EQ(form->Label()->text(), "3件目を処理中…");
    dialog_.CloseProgress();
}

TEST_F(TxAnimeProgressDialogTest, CancelReachesALoopThatKeepsTheProgramAlive) {
    dialog_.SetCommonAVI(TxCommonAvi::aviBusy);
    // With no owner to stay in front of, the window is expected to carry the stay-on-top flag.
    dialog_.ShowProgress(nullptr);
    TxProgressForm* form = dialog_.Handle();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->Anime()->isVisible());
    EXPECT_TRUE(dialog_.AnimeActive());
    EXPECT_FALSE(dialog_.CancelPressed());
    const int firstFrame = form->Anime()->Frame();
    // The timer can fire only while KeepAlive processes events. Using the button as context drops
    // the click if the button is destroyed first.
    QTimer::singleShot(300, form->CancelButton(),
                       [form] { QTest::mouseClick(form->CancelButton(), Qt::LeftButton); });
    QElapsedTimer elapsed;
    // The limit of 5000 ms makes a lost click fail the test instead of hanging it. The 300 ms
    // before the click give the animation time to leave firstFrame.
    elapsed.start();
    while (!dialog_.CancelPressed() && elapsed.elapsed() < 5000) dialog_.KeepAlive();
    EXPECT_TRUE(dialog_.CancelPressed());
    EXPECT_NE(form->Anime()->Frame(), firstFrame);
    dialog_.CloseProgress();
    dialog_.ShowProgress(nullptr);
    // The press from the previous run must not carry over, or a new operation would stop before it
    // began.
    EXPECT_FALSE(dialog_.CancelPressed());
    dialog_.CloseProgress();
}

// Asks Qt for its top-level windows, because a null Handle() alone would not reveal a form left on
// the screen.
bool AnyProgressWindowShown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TxProgressForm*>(window) && window->isVisible()) return true;
    }
    return false;
}

TEST_F(TxAnimeProgressDialogTest, ModalModeRunsTheOperationInTheShownWindowAndRethrowsAfterIt) {
    QWidget* sender = nullptr;
    bool shownModal = false;
    int closes = 0;
    dialog_.OnClose = [&closes] { ++closes; };
    // Setting OnShow is what makes ShowProgress modal. The handler stores its findings in locals
    // because the form no longer exists when they are checked, so sender is only compared with
    // null.
    dialog_.OnShow = [&](QWidget* window) {
        sender = window;
        shownModal = window->isVisible() && QApplication::activeModalWidget() == window;
        dialog_.SetInfoLabel("連動データの作成中です…");
        dialog_.KeepAlive();
        throw std::runtime_error("ファイルを書き込めません");
    };
    try {
        dialog_.ShowProgress(&owner_);
        // Reached only if ShowProgress swallows the exception and returns normally.
        ADD_FAILURE() << "the operation's exception did not reach the caller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ファイルを書き込めません");
        EXPECT_EQ(dialog_.Handle(), nullptr);
        EXPECT_FALSE(AnyProgressWindowShown());
    }
    EXPECT_NE(sender, nullptr);
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(owner_.isEnabled());
}

TEST_F(TxAnimeProgressDialogTest, ModalModeReturnsOnceTheOperationHasRun) {
    int runs = 0;
    // The operation is passed as an argument here instead of through OnShow. No CloseProgress
    // follows, since the call itself has to take the window down.
    dialog_.ShowProgress(&owner_, [&](QWidget* window) {
        ++runs;
        EXPECT_EQ(window, dialog_.Handle());
        EXPECT_TRUE(dialog_.Running());
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialog_.Handle(), nullptr);
    EXPECT_FALSE(AnyProgressWindowShown());
}

}  // namespace
}  // namespace kerna::ui
