// The 16-cell period selector on a form, driven with the mouse and the keyboard: the cells of
// twelve-month, short and mid-year fiscal years, selecting with drag and arrows, committing,
// focus handling, colours and the layout of an invalid closing day.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/TxKikanPanel16.h"

namespace kerna::ui {
namespace {

// Each test builds a PanelForm, gives the panel a fiscal year through SetKikan, sends real mouse
// and key events and reads the selection back. A cell index is a position on the panel, while a
// period number identifies what the cell stands for; they agree in a twelve-month year and part in
// a short one, where the closing cell moves left but keeps period 15. A mouse selection is
// committed on release. An arrow selection stays pending, with KBDMOUSE() true, until Tab or Enter
// leaves the panel, and then raises MouseUp once.
Date D(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

const QColor kNavy{0, 0, 128};
const QColor kWhite{255, 255, 255};
const QColor kConfirmed{0xFF, 0x80, 0x40};
const QColor kSilver{192, 192, 192};
const QColor kGray{128, 128, 128};

// A form with an edit before and after the panel, so focus can move into and out of it.
class PanelForm : public QWidget {
  public:
    PanelForm() {
        resize(400, 120);
        before->setGeometry(4, 4, 100, 22);
        panel->move(4, 40);
        after->setGeometry(4, 80, 100, 22);
        QObject::connect(panel, &TxKikanPanel16::MouseDown, [this] { ++mouseDowns; });
        QObject::connect(panel, &TxKikanPanel16::MouseUp,
                         [this](QPoint position) { mouseUps.push_back(position); });
        QObject::connect(panel, &TxKikanPanel16::DblClick, [this] { ++doubleClicks; });
        show();
        activateWindow();
        // Key() sends to the focused widget, and there is none unless a window of the program is
        // active. ADD_FAILURE is used because the ASSERT macros return from the function, which a
        // constructor does not allow.
        if (!QTest::qWaitForWindowActive(this)) {
            ADD_FAILURE() << "the form never became the active window";
        }
    }

    // The year of April to March, month-end closing, with the books starting at bookStart.
    void AprilToMarch(Date bookStart = D(2024, 4, 1)) {
        // The arguments are the closing day, the start of the books, the end of the year and the
        // start of the fiscal year. Only the second varies, so the books can begin later than the
        // year does.
        panel->SetKikan(99, bookStart, D(2025, 3, 31), D(2024, 4, 1));
    }
    // April is the first month, hence months - 1: a year of 6 ends five months after April, in
    // September.
    void FirstYearOfMonths(int months) {
        const Date start = D(2024, 4, 1);
        panel->SetKikan(99, start, AddMonths(D(2024, 4, 30), months - 1), start);
    }

    QPoint At(int cell) const { return panel->CellRect(cell).center(); }
    void Press(int cell) { QTest::mousePress(panel, Qt::LeftButton, {}, At(cell)); }
    void MoveTo(int cell) { QTest::mouseMove(panel, At(cell)); }
    void Release(int cell) { QTest::mouseRelease(panel, Qt::LeftButton, {}, At(cell)); }
    // There is a single move event, straight to the target, so the cells in between never see the
    // pointer.
    void Drag(int from, int to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The focused widget is looked up on each call, so a key sent after Tab goes to the widget
        // Tab has just reached.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void FocusPanelByTab() {
        before->setFocus();
        Key(Qt::Key_Tab);
    }
    std::pair<int, int> Range() const { return {panel->Stno(), panel->Edno()}; }
    // Empty captions would still add their separating spaces, so tests of short years pass only
    // the number of cells in use.
    QString Captions(int count) const {
        QStringList captions;
        for (int cell = 0; cell < count; ++cell) {
            captions << panel->CellCaption(cell);
        }
        return captions.join(' ');
    }
    // Samples one pixel inside the cell's corner, to read the background and not the caption drawn
    // in the cell.
    QColor DrawnBackground(int cell) const {
        return panel->grab().toImage().pixelColor(panel->CellRect(cell).topLeft() + QPoint(1, 1));
    }

    // Qt's default tab order follows the order of creation, so these three declarations must stay
    // in this sequence for Tab to go from before to panel to after. The initialisers also run
    // ahead of the constructor body, which already uses the pointers.
    QLineEdit* before = new QLineEdit(this);
    TxKikanPanel16* panel = new TxKikanPanel16(this);
    QLineEdit* after = new QLineEdit(this);
    int mouseDowns = 0;
    std::vector<QPoint> mouseUps;
    int doubleClicks = 0;
};

TEST(TxKikanPanel16, CreatedWithEighteenPixelCellsAndTheCurrentCalendarYear) {
    PanelForm form;
    // Sixteen cells of 18 pixels plus a margin of 4 on each side: 16 * 18 + 8 = 296.
    EXPECT_EQ(form.panel->size(), QSize(296, 22));
    for (int cell : {0, 15}) {
        EXPECT_EQ(form.panel->CellRect(cell), QRect(4 + 18 * cell, 3, 18, 16));
    }
    EXPECT_EQ(form.Captions(16), "1 2 3 ・ 4 5 6 ・ 7 8 9 ・ 10 11 12 決");
    EXPECT_EQ(form.Range(), std::make_pair(0, 15));
}

TEST(TxKikanPanel16, ResizingKeepsWholeCells) {
    PanelForm form;
    form.panel->resize(250, 30);
    // The margins leave 250 - 8 = 242 pixels, which is 15 for each of 16 cells with 2 left over.
    // The panel gives up the remainder and ends at 248.
    EXPECT_EQ(form.panel->width(), 16 * 15 + 8);
    EXPECT_EQ(form.panel->CellRect(2), QRect(4 + 30, 3, 15, 24));
}

TEST(TxKikanPanel16, AprilToMarchYearShowsMonthsAdjustmentsAndClosing) {
    PanelForm form;
    form.AprilToMarch();
    EXPECT_EQ(form.Captions(16), "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決");
    EXPECT_EQ(form.panel->LastNo(), 15);
    EXPECT_EQ(form.Range(), std::make_pair(0, 15));
    for (int cell = 0; cell < 16; ++cell) {
        EXPECT_TRUE(form.panel->CellEnabled(cell)) << cell;
        EXPECT_EQ(form.panel->CellPeriodNo(cell), cell);
    }
}

TEST(TxKikanPanel16, ShortYearsCloseRightAfterTheirLastMonth) {
    struct Case {
        int months;
        int lastNo;
        QString captions;
    };
    // An adjustment cell follows a third month only if more months come after it. Four months give
    // 4 5 6 ・ 7 and then the closing cell at index 5; three months have no adjustment cell and
    // close at index 3.
    const std::vector<Case> cases = {
        {3, 3, "4 5 6 決"},
        {4, 5, "4 5 6 ・ 7 決"},
        {5, 6, "4 5 6 ・ 7 8 決"},
        {6, 7, "4 5 6 ・ 7 8 9 決"},
    };
    PanelForm form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        form.FirstYearOfMonths(c.months);
        EXPECT_EQ(form.panel->LastNo(), c.lastNo);
        EXPECT_EQ(form.Captions(c.lastNo + 1), c.captions);
        EXPECT_EQ(form.Range(), std::make_pair(0, c.lastNo));
        // The closing cell reports period 15 wherever it sits. In a six-month year Edno() is
        // therefore 7 while EdMonthNo() is 15.
        EXPECT_EQ(form.panel->CellPeriodNo(c.lastNo), 15);
        EXPECT_EQ(form.panel->EdMonthNo(), 15);
        for (int cell = 0; cell < 16; ++cell) {
            SCOPED_TRACE(cell);
            const bool inYear = cell <= c.lastNo;
            EXPECT_EQ(form.panel->CellEnabled(cell), inYear);
            // The cells after the closing one still exist but are blank, disabled and without a
            // period.
            if (!inYear) {
                EXPECT_EQ(form.panel->CellCaption(cell), "");
                EXPECT_EQ(form.panel->CellPeriodNo(cell), -1);
            }
        }
    }
}

TEST(TxKikanPanel16, ClosingDayTwentyStartsWithThePeriodOfTheFiscalStart) {
    PanelForm form;
    // 1 April lies before the 20th, so it belongs to the period closing on 20 April and the first
    // caption is 4.
    form.panel->SetKikan(20, D(2024, 4, 1), D(2025, 3, 20), D(2024, 4, 1));
    EXPECT_EQ(form.Captions(16), "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決");
    // 25 April is past the 20th, so the first period closes on 20 May and the captions begin with
    // 5.
    form.panel->SetKikan(20, D(2024, 4, 25), D(2025, 4, 20), D(2024, 4, 25));
    EXPECT_EQ(form.Captions(16), "5 6 7 ・ 8 9 10 ・ 11 12 1 ・ 2 3 4 決");
    EXPECT_EQ(form.panel->LastNo(), 15);
}

TEST(TxKikanPanel16, AYearOfMoreThanTwelvePeriodsKeepsItsClosingCellLast) {
    PanelForm form;
    // 25 April to 24 April with closing day 20 touches thirteen closing dates.
    form.panel->SetKikan(20, D(2024, 4, 25), D(2025, 4, 24), D(2024, 4, 25));
    // Index 15 is the last cell there is, so a thirteenth period must neither push the closing
    // cell out nor overwrite it.
    EXPECT_EQ(form.panel->LastNo(), 15);
    EXPECT_EQ(form.panel->CellCaption(15), "決");
    EXPECT_EQ(form.Range(), std::make_pair(0, 15));
}

TEST(TxKikanPanel16, BooksStartedMidYearDisableTheCellsBeforeThem) {
    PanelForm form;
    form.AprilToMarch(D(2024, 8, 1));
    EXPECT_EQ(form.Captions(6), "4 5 6 ・ 7 8");
    for (int cell = 0; cell < 16; ++cell) {
        // August is the fifth month, but the adjustment cell after June shifts it to index 5. The
        // adjustment cell at index 3 is disabled along with the months before the books.
        EXPECT_EQ(form.panel->CellEnabled(cell), cell >= 5) << cell;
    }
    EXPECT_EQ(form.Range(), std::make_pair(5, 15));
    EXPECT_EQ(form.panel->StMonthNo(), 5);

    // A press on a disabled cell starts nothing, so neither MouseDown nor MouseUp is raised.
    form.Drag(2, 2);
    EXPECT_EQ(form.Range(), std::make_pair(5, 15));
    EXPECT_EQ(form.mouseDowns, 0);
    EXPECT_TRUE(form.mouseUps.empty());

    form.Press(8);
    form.MoveTo(5);
    // The drag has already reached 5, the first enabled cell. Moving on to a disabled cell, then
    // outside the panel, and releasing over the disabled cell must all leave that end at 5.
    form.MoveTo(2);
    QTest::mouseMove(form.panel, QPoint(1000, 10));
    form.Release(2);
    EXPECT_EQ(form.Range(), std::make_pair(5, 8));

    form.FocusPanelByTab();
    // Even from cell 8, the right end of the range, three steps reach cell 5, so the fourth at the
    // latest has to be refused.
    for (int i = 0; i < 4; ++i) {
        form.Key(Qt::Key_Left);
    }
    EXPECT_EQ(form.Range(), std::make_pair(5, 5));
}

TEST(TxKikanPanel16, EdnoNeverPassesTheClosingCell) {
    PanelForm form;
    form.FirstYearOfMonths(6);
    struct Case {
        int set;
        int held;
    };
    // The closing cell of six months is 7, so 15 and 8 are pulled back to it while 7 and 3 are
    // kept.
    for (Case c : {Case{15, 7}, Case{8, 7}, Case{7, 7}, Case{3, 3}}) {
        form.panel->SetEdno(c.set);
        EXPECT_EQ(form.panel->Edno(), c.held) << c.set;
        // The panel and the free function have to apply the same limit.
        EXPECT_EQ(form.panel->Edno(), ClampEndSlot(c.set, form.panel->LastNo()));
    }
    form.AprilToMarch();
    form.panel->SetEdno(16);
    EXPECT_EQ(form.panel->Edno(), 15);
}

TEST(TxKikanPanel16, DraggingRightToLeftCommitsAnOrderedRangeOnRelease) {
    PanelForm form;
    form.AprilToMarch();
    form.Press(10);
    form.MoveTo(8);
    form.MoveTo(6);
    // While the button is down only the highlight follows the pointer; Range() keeps the committed
    // selection until the release.
    EXPECT_EQ(form.Range(), std::make_pair(0, 15));
    // Both ends of the highlight and the cell just outside each end.
    for (int cell : {5, 6, 10, 11}) {
        EXPECT_EQ(form.panel->CellBackground(cell),
                  cell >= 6 && cell <= 10 ? kNavy : form.palette().color(QPalette::Button))
            << cell;
    }
    form.Release(6);
    EXPECT_EQ(form.Range(), std::make_pair(6, 10));
    EXPECT_EQ(form.mouseDowns, 1);
    EXPECT_EQ(form.mouseUps.size(), 1u);
    EXPECT_TRUE(form.panel->hasFocus());
}

TEST(TxKikanPanel16, OtherButtonsDoNotSelect) {
    PanelForm form;
    form.AprilToMarch();
    QTest::mouseClick(form.panel, Qt::RightButton, {}, form.At(4));
    EXPECT_EQ(form.Range(), std::make_pair(0, 15));
    EXPECT_TRUE(form.mouseUps.empty());
}

TEST(TxKikanPanel16, WithoutKikanMoveOnlyOneCellIsSelected) {
    PanelForm form;
    form.panel->SetKikanMove(false);
    form.AprilToMarch();
    // In this mode SetKikan selects the first cell alone instead of the whole year.
    EXPECT_EQ(form.Range(), std::make_pair(0, 0));
    // The drag keeps the cell that was pressed, 2, and ignores where it ends.
    form.Drag(2, 9);
    EXPECT_EQ(form.Range(), std::make_pair(2, 2));
    // There is no range to extend, so Shift with an arrow moves the single cell just as the plain
    // arrow does.
    form.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form.Range(), std::make_pair(3, 3));
    form.Key(Qt::Key_Right);
    EXPECT_EQ(form.Range(), std::make_pair(4, 4));
    form.Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(form.Range(), std::make_pair(3, 3));
}

TEST(TxKikanPanel16, ArrowSelectionLeftByTabIsCommittedOnce) {
    PanelForm form;
    form.AprilToMarch();
    form.FocusPanelByTab();
    ASSERT_TRUE(form.panel->hasFocus());
    // Receiving focus leaves nothing to commit; KBDMOUSE() turns true only with the first arrow.
    EXPECT_FALSE(form.panel->KBDMOUSE());
    form.Key(Qt::Key_Right);
    form.Key(Qt::Key_Right);
    EXPECT_EQ(form.Range(), std::make_pair(2, 2));
    EXPECT_TRUE(form.panel->KBDMOUSE());

    QTest::keyPress(form.panel, Qt::Key_Shift);
    form.Key(Qt::Key_Right, Qt::ShiftModifier);
    form.Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(form.Range(), std::make_pair(2, 4));
    // Shift keeps cell 2 as the fixed end. From 4 the four steps go to 3, 2, 1 and 0, crossing it,
    // so the range turns round from 2–4 into 0–2.
    for (int i = 0; i < 4; ++i) {
        form.Key(Qt::Key_Left, Qt::ShiftModifier);
    }
    for (int cell : {0, 1, 2}) {
        EXPECT_EQ(form.panel->CellBackground(cell), kNavy) << cell;
    }
    EXPECT_EQ(form.panel->CellBackground(3), form.palette().color(QPalette::Button));
    QTest::keyRelease(form.panel, Qt::Key_Shift);
    EXPECT_EQ(form.Range(), std::make_pair(0, 2));
    EXPECT_TRUE(form.mouseUps.empty());

    form.Key(Qt::Key_Tab);
    EXPECT_TRUE(form.after->hasFocus());
    // No pointer was involved, so the commit reports the position (0, 0).
    EXPECT_EQ(form.mouseUps, std::vector<QPoint>{QPoint(0, 0)});
    EXPECT_FALSE(form.panel->KBDMOUSE());

    // Entering and leaving again without an arrow key must not commit the same selection a second
    // time.
    form.Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(form.panel->hasFocus());
    form.Key(Qt::Key_Tab);
    EXPECT_EQ(form.mouseUps.size(), 1u);
}

TEST(TxKikanPanel16, AnArrowSelectionWaitsWhileAnotherWindowIsActive) {
    PanelForm form;
    form.AprilToMarch();
    form.FocusPanelByTab();
    form.Key(Qt::Key_Right);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The panel loses focus here because its window was deactivated, not because the user moved
    // on, so the selection stays pending.
    EXPECT_TRUE(form.mouseUps.empty());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.panel->hasFocus());
    EXPECT_TRUE(form.panel->KBDMOUSE());
    form.Key(Qt::Key_Tab);
    EXPECT_EQ(form.mouseUps.size(), 1u);
}

TEST(TxKikanPanel16, ClosingTheFormWithAPendingArrowSelectionCallsNoHandler) {
    int mouseUps = 0;
    auto form = std::make_unique<PanelForm>();
    // Counted in a local, since the form's own list is gone by the time of the check.
    QObject::connect(form->panel, &TxKikanPanel16::MouseUp, [&mouseUps] { ++mouseUps; });
    form->FocusPanelByTab();
    form->Key(Qt::Key_Right);
    // The child widgets are deleted by the QWidget destructor, after PanelForm's own members. A
    // MouseUp raised that late would run a handler on a mouseUps list that no longer exists.
    form.reset();
    EXPECT_EQ(mouseUps, 0);
}

TEST(TxKikanPanel16, EnterCommitsOnceAndMovesOnUpMovesBack) {
    PanelForm form;
    form.AprilToMarch();
    form.FocusPanelByTab();
    form.Key(Qt::Key_Right);
    form.Key(Qt::Key_Return);
    EXPECT_TRUE(form.after->hasFocus());
    // Enter commits and also moves the focus away, which would be a reason to commit on its own;
    // one entry shows that only one of the two did.
    EXPECT_EQ(form.mouseUps, std::vector<QPoint>{QPoint(0, 0)});
    EXPECT_EQ(form.Range(), std::make_pair(1, 1));

    form.Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(form.panel->hasFocus());
    form.Key(Qt::Key_Up);
    EXPECT_TRUE(form.before->hasFocus());
    EXPECT_EQ(form.mouseUps.size(), 1u);
}

TEST(TxKikanPanel16, ArrowsStopAtTheLastSelectableCell) {
    PanelForm form;
    form.FirstYearOfMonths(6);
    form.FocusPanelByTab();
    for (int i = 0; i < 10; ++i) {
        form.Key(Qt::Key_Right);
    }
    EXPECT_EQ(form.Range(), std::make_pair(7, 7));
    form.panel->SetKESSAN(false);
    EXPECT_FALSE(form.panel->CellEnabled(7));
    EXPECT_EQ(form.panel->CellCaption(7), "");
    // Switching the closing cell off blanks and disables it but does not shorten the year, so
    // LastNo() still counts it.
    EXPECT_EQ(form.panel->LastNo(), 7);
    form.Key(Qt::Key_Left);
    // Left has moved to 6, and Right must not step back on to the disabled closing cell.
    form.Key(Qt::Key_Right);
    EXPECT_EQ(form.Range(), std::make_pair(6, 6));
    form.Drag(7, 7);
    EXPECT_EQ(form.Range(), std::make_pair(6, 6));

    form.panel->SetKESSAN(true);
    EXPECT_TRUE(form.panel->CellEnabled(7));
    EXPECT_EQ(form.panel->CellCaption(7), "決");
    form.Drag(7, 7);
    EXPECT_EQ(form.Range(), std::make_pair(7, 7));
}

TEST(TxKikanPanel16, DoubleClickOnACellIsReported) {
    PanelForm form;
    form.AprilToMarch();
    QTest::mouseDClick(form.panel, Qt::LeftButton, {}, form.At(3));
    // The selection is committed on release, so the double click is completed with one.
    QTest::mouseRelease(form.panel, Qt::LeftButton, {}, form.At(3));
    EXPECT_EQ(form.doubleClicks, 1);
    EXPECT_EQ(form.Range(), std::make_pair(3, 3));
}

TEST(TxKikanPanel16, TheFocusMarkTurnsThePanelGrey) {
    PanelForm form;
    // The cells start at x 4, so x 2 lies in the margin and shows the panel's own background. 11
    // is half of the height of 22.
    const QPoint border(2, 11);
    EXPECT_EQ(form.panel->grab().toImage().pixelColor(border),
              form.palette().color(QPalette::Button));
    form.FocusPanelByTab();
    EXPECT_EQ(form.panel->grab().toImage().pixelColor(border), kGray);
    form.Key(Qt::Key_Tab);
    EXPECT_EQ(form.panel->grab().toImage().pixelColor(border),
              form.palette().color(QPalette::Button));
}

TEST(TxKikanPanel16, SelectedConfirmedAndDisabledColours) {
    PanelForm form;
    form.AprilToMarch(D(2024, 8, 1));
    form.panel->SetKakuteiMode(true);
    // The confirmed colour covers cells 0 to 2, and cell 3 already has the normal face. These
    // cells lie before the books' start in August, so they also show that a disabled cell keeps
    // the confirmed background under grey text.
    form.panel->SetKakuteiMNo(3);
    const QColor face = form.palette().color(QPalette::Button);
    for (int cell : {0, 2}) {
        EXPECT_EQ(form.DrawnBackground(cell), kConfirmed) << cell;
    }
    EXPECT_EQ(form.DrawnBackground(3), face);
    EXPECT_EQ(form.DrawnBackground(5), kNavy);
    EXPECT_EQ(form.panel->CellTextColor(5), kWhite);
    EXPECT_EQ(form.panel->CellTextColor(0), kGray);

    form.panel->setEnabled(false);
    // Disabling the whole panel drops the confirmed colour and turns the selection from navy to
    // silver.
    EXPECT_EQ(form.DrawnBackground(0), face);
    EXPECT_EQ(form.DrawnBackground(5), kSilver);
    EXPECT_EQ(form.DrawnBackground(15), kSilver);
    EXPECT_EQ(form.panel->CellTextColor(10), kGray);

    form.panel->setEnabled(true);
    EXPECT_EQ(form.DrawnBackground(5), kNavy);
}

// An invalid closing day beeps and lays the new data out from its own dates, each date its own
// period end: the fiscal end of 31 December is eleven months after the start of 1 January (cell
// 14, the closing cell 15), the books start in March (cell 2), and every month cell shows the
// start's month, since no month is added. The previous data's six months must not stay.
TEST(TxKikanPanel16, AnInvalidClosingDayLaysOutFromTheUnchangedDates) {
    PanelForm form;
    for (int closingDay : {0, 29, 31}) {
        SCOPED_TRACE(closingDay);
        form.FirstYearOfMonths(6);
        ASSERT_EQ(form.panel->LastNo(), 7);
        form.panel->SetKikan(closingDay, D(2024, 3, 1), D(2024, 12, 31), D(2024, 1, 1));
        EXPECT_EQ(form.panel->LastNo(), 15);
        EXPECT_EQ(form.Captions(16), "1 1 1 ・ 1 1 1 ・ 1 1 1 ・ 1 1 1 決");
        EXPECT_EQ(form.Range(), std::make_pair(2, 15));
        EXPECT_FALSE(form.panel->CellEnabled(1));
        EXPECT_TRUE(form.panel->CellEnabled(2));
    }
}

}  // namespace
}  // namespace kerna::ui
