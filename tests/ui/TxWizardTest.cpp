// The wizard page control driven through its Next and Back buttons: page moves, captions, the
// Back button's visibility, the header and information labels, and the order and arguments of
// its events, including the host's veto.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "ui/TxWizard.h"

namespace kerna::ui {
namespace {

// The tests compare the buttons with these captions, which the wizard supplies itself unless the
// host sets others. A forward step raises NextClicking, where the host may veto, then PageChanged
// while the form still shows the old page, then NextClick. A backward step raises PageChanged if
// the page moves, and then BackClick. An EventLog is attached after any preparing clicks, so its
// entries cover only the steps under test.
const QString kNextCap = QStringLiteral("次へ(&N) >");
const QString kFinCap = QStringLiteral("完了(&F)");
const QString kBackCap = QStringLiteral("< 戻る(&B)");

// A form with a wizard of the given number of pages, its two buttons and two labels. The info
// list is one line short, so the last page has no information line.
class WizardForm : public QWidget {
  public:
    explicit WizardForm(int pageCount) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(header);
        layout->addWidget(info);
        layout->addWidget(wizard);
        layout->addWidget(back);
        layout->addWidget(next);
        QStringList headers;
        QStringList infos;
        // Pages and caption lists go in before the buttons and labels are attached, so attaching
        // can already fill them in for the first page.
        for (int i = 1; i <= pageCount; ++i) {
            wizard->AddPage(QStringLiteral("page%1").arg(i));
            headers << QStringLiteral("header %1").arg(i);
            // With a single page this leaves the information list empty.
            if (i < pageCount) {
                infos << QStringLiteral("info %1").arg(i);
            }
        }
        wizard->SetHeaderCaption(headers);
        wizard->SetInfoCaption(infos);
        wizard->SetNextButton(next);
        wizard->SetBackButton(back);
        wizard->SetLblHeader(header);
        wizard->SetLblInfo(info);
        show();
    }

    void ClickNext() { QTest::mouseClick(next, Qt::LeftButton); }
    void ClickBack() { QTest::mouseClick(back, Qt::LeftButton); }
    // A hidden button cannot be clicked; the host may still run the step itself.
    void PressBack() { back->isHidden() ? wizard->BackButtonClick(back) : ClickBack(); }

    // These initialisers run before the constructor body, which puts the widgets into the layout.
    // The form is their parent and deletes them.
    QLabel* header = new QLabel(this);
    QLabel* info = new QLabel(this);
    TxWizard* wizard = new TxWizard(this);
    QPushButton* back = new QPushButton(this);
    QPushButton* next = new QPushButton(this);
};

// Records the wizard's events as text, with what the form showed when PageChanged arrived.
struct EventLog {
    // The handlers hold the address of this log and of the form, so the log must stay alive and in
    // place as long as the wizard can raise events.
    explicit EventLog(WizardForm& form) {
        QObject::connect(form.wizard, &TxWizard::NextClicking,
                         [this](QObject* sender, bool finalState, bool& allowChange) {
                             senders.push_back(sender);
                             entries.push_back(finalState ? "clicking(final)" : "clicking");
                             // allowChange is a reference, and a direct connection runs the
                             // handler inside the emit, so the wizard reads the answer as soon as
                             // the emit returns.
                             allowChange = allow;
                         });
        QObject::connect(form.wizard, &TxWizard::PageChanged, [this, &form] {
            entries.push_back("changed");
            // A snapshot taken during the event; a later page change overwrites it. isHidden() is
            // the button's own state, whereas isVisible() would also depend on the form being
            // shown.
            seenAtChange = {form.header->text(), form.next->text(),
                            form.back->isHidden() ? "hidden" : "shown"};
        });
        QObject::connect(form.wizard, &TxWizard::NextClick,
                         [this](QObject* sender, bool finalState) {
                             senders.push_back(sender);
                             entries.push_back(finalState ? "click(final)" : "click");
                         });
        QObject::connect(form.wizard, &TxWizard::BackClick, [this](QObject* sender) {
            senders.push_back(sender);
            entries.push_back("back");
        });
    }

    bool allow = true;
    std::vector<std::string> entries;
    std::vector<QObject*> senders;
    QStringList seenAtChange;
};

TEST(TxWizard, AttachingTheButtonsSetsTheirCaptionsAndHidesBack) {
    WizardForm form(3);
    EXPECT_EQ(form.wizard->Pages(), QStringList({"page1", "page2", "page3"}));
    EXPECT_EQ(form.wizard->ActivePage(), "page1");
    EXPECT_EQ(form.next->text(), kNextCap);
    EXPECT_EQ(form.back->text(), kBackCap);
    EXPECT_TRUE(form.back->isHidden());
    EXPECT_EQ(form.header->text(), "header 1");
    EXPECT_EQ(form.info->text(), "info 1");
}

TEST(TxWizard, WalkingForwardAndBackKeepsButtonsAndLabelsInStep) {
    WizardForm form(3);
    // One row is one click together with the state expected after it. Page numbers count from 0,
    // so page 2 is the last of three.
    struct Step {
        bool next;
        int page;
        QString nextCaption;
        bool backHidden;
        QString header;
        QString info;
    };
    // The last page has no information line, so the label keeps the one before it.
    const std::vector<Step> steps = {
        {true, 1, kNextCap, false, "header 2", "info 2"},
        {true, 2, kFinCap, false, "header 3", "info 2"},
        {true, 2, kFinCap, false, "header 3", "info 2"},
        {false, 1, kNextCap, false, "header 2", "info 2"},
        {false, 0, kNextCap, true, "header 1", "info 1"},
        {false, 0, kNextCap, true, "header 1", "info 1"},
        {true, 1, kNextCap, false, "header 2", "info 2"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        // The fifth row returns to the first page and hides Back, so the sixth cannot click it and
        // goes through BackButtonClick instead.
        step.next ? form.ClickNext() : form.PressBack();
        EXPECT_EQ(form.wizard->PageIndex(), step.page);
        EXPECT_EQ(form.next->text(), step.nextCaption);
        EXPECT_EQ(form.back->isHidden(), step.backHidden);
        EXPECT_EQ(form.header->text(), step.header);
        // On the last page the header moves on to "header 3" while this label stays at "info 2".
        EXPECT_EQ(form.info->text(), step.info);
    }
}

TEST(TxWizard, PageChangedComesBeforeLabelsButtonsAndNextClick) {
    WizardForm form(2);
    EventLog log(form);
    form.ClickNext();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"clicking", "changed", "click"}));
    // The page index has already moved when PageChanged arrives, but the header, the Next caption
    // and the hidden Back button are still those of the first page. A handler must not read the
    // new state from them.
    EXPECT_EQ(log.seenAtChange, QStringList({"header 1", kNextCap, "hidden"}));
    // Two senders for three events, because PageChanged carries none.
    EXPECT_EQ(log.senders, (std::vector<QObject*>{form.next, form.next}));
}

TEST(TxWizard, NextOnTheLastPageIsTheFinishRequestAndDoesNotMove) {
    WizardForm form(2);
    // This click moves on to the last page before the log is attached, so the log holds only the
    // finishing click.
    form.ClickNext();
    EventLog log(form);
    form.ClickNext();
    // The final flag depends on the page the click started from: moving on to the last page is a
    // plain click, and only the next one is final. NextClicking arrives without the flag even
    // here.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"clicking", "click(final)"}));
    EXPECT_EQ(form.wizard->PageIndex(), 1);
    EXPECT_EQ(form.next->text(), kFinCap);
}

TEST(TxWizard, AVetoKeepsEverythingAsItWasAndRaisesNoNextClick) {
    // With 0 the host refuses a page move, with 1 it refuses the finish request on the last page.
    for (int pagesBefore : {0, 1}) {
        SCOPED_TRACE(pagesBefore);
        WizardForm form(2);
        for (int i = 0; i < pagesBefore; ++i) {
            form.ClickNext();
        }
        const QString caption = form.next->text();
        const bool backHidden = form.back->isHidden();
        EventLog log(form);
        log.allow = false;
        form.ClickNext();
        // The step ends right after the refusal, so neither PageChanged nor NextClick follows.
        EXPECT_EQ(log.entries, std::vector<std::string>{"clicking"});
        EXPECT_EQ(form.wizard->PageIndex(), pagesBefore);
        EXPECT_EQ(form.next->text(), caption);
        EXPECT_EQ(form.back->isHidden(), backHidden);
        EXPECT_EQ(form.header->text(), QStringLiteral("header %1").arg(pagesBefore + 1));
    }
}

TEST(TxWizard, AOnePageWizardFinishesAtOnce) {
    WizardForm form(1);
    // The only page is also the last one, so the finish caption is there from the start.
    EXPECT_EQ(form.next->text(), kFinCap);
    EventLog log(form);
    form.ClickNext();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"clicking", "click(final)"}));
    EXPECT_EQ(form.wizard->PageIndex(), 0);
    // Back is hidden and cannot be clicked, so its step is called directly.
    form.wizard->BackButtonClick(form.back);
    EXPECT_TRUE(form.back->isHidden());
    EXPECT_EQ(form.wizard->PageIndex(), 0);
}

TEST(TxWizard, BackOnTheFirstPageHidesBackStaysAndStillReports) {
    WizardForm form(3);
    // The wizard hides Back on the first page; it is shown by hand here so that a real click can
    // reach it.
    form.back->show();
    EventLog log(form);
    form.ClickBack();
    EXPECT_TRUE(form.back->isHidden());
    EXPECT_EQ(form.wizard->PageIndex(), 0);
    // The page stays, so there is no PageChanged, but the host still hears of the click.
    EXPECT_EQ(log.entries, std::vector<std::string>{"back"});
    EXPECT_EQ(log.senders, std::vector<QObject*>{form.back});
}

TEST(TxWizard, BackFromTheSecondPageRaisesPageChangedThenBackClick) {
    WizardForm form(3);
    form.ClickNext();
    EventLog log(form);
    form.ClickBack();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changed", "back"}));
    // Back is still shown during PageChanged and is hidden only afterwards, once the first page
    // has been reached.
    EXPECT_EQ(log.seenAtChange, QStringList({"header 2", kNextCap, "shown"}));
    EXPECT_TRUE(form.back->isHidden());
}

TEST(TxWizard, SettingThePageDirectlyLeavesButtonsAndLabelsAlone) {
    WizardForm form(3);
    EventLog log(form);
    form.wizard->SetActivePage("page3");
    EXPECT_EQ(form.wizard->PageIndex(), 2);
    // Only the Next and Back steps refresh captions and labels. A host that jumps to a page has to
    // update them itself.
    EXPECT_EQ(form.next->text(), kNextCap);
    EXPECT_TRUE(form.back->isHidden());
    EXPECT_EQ(form.header->text(), "header 1");
    // None of these four calls moves the page: the name is already active, the next is unknown, 3
    // is one past the last index, and -1 lies below the first.
    form.wizard->SetActivePage("page3");
    form.wizard->SetActivePage("nowhere");
    form.wizard->SetPageIndex(3);
    form.wizard->SetPageIndex(-1);
    EXPECT_EQ(form.wizard->ActivePage(), "page3");
    form.wizard->SetPageIndex(0);
    // One entry for the jump to page3 and one for the return to index 0; the calls in between
    // raise nothing.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changed", "changed"}));
}

TEST(TxWizard, WithoutButtonsOrLabelsTheStepsStillRun) {
    TxWizard wizard;
    wizard.AddPage("page1");
    wizard.AddPage("page2");
    std::vector<bool> finals;
    QObject::connect(&wizard, &TxWizard::NextClick,
                     [&finals](QObject*, bool finalState) { finals.push_back(finalState); });
    // Null is a valid sender when no button is attached. The two Next steps move to index 1 and
    // then request the finish; the two Back steps return to 0 and stay there.
    wizard.NextButtonClick(nullptr);
    wizard.NextButtonClick(nullptr);
    wizard.BackButtonClick(nullptr);
    wizard.BackButtonClick(nullptr);
    EXPECT_EQ(wizard.PageIndex(), 0);
    EXPECT_EQ(finals, (std::vector<bool>{false, true}));
}

TEST(TxWizard, AReplacedNextButtonNoLongerDrivesTheWizard) {
    WizardForm form(3);
    auto* other = new QPushButton(&form);
    other->show();
    // Attaching another button has to release the first one, otherwise both would move the page.
    form.wizard->SetNextButton(other);
    form.ClickNext();
    EXPECT_EQ(form.wizard->PageIndex(), 0);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(form.wizard->PageIndex(), 1);
    // Index 1 of three is not the last page, so the new button gets the ordinary caption.
    EXPECT_EQ(other->text(), kNextCap);
}

TEST(TxWizard, CaptionsTheHostSetsAreUsed) {
    WizardForm form(2);
    // The captions change after the button has been attached; the test looks for them after the
    // next step, when the wizard writes the caption again.
    form.wizard->SetNextButtonCap("Next");
    form.wizard->SetNextButtonFinCap("Finish");
    form.ClickNext();
    EXPECT_EQ(form.next->text(), "Finish");
    form.ClickBack();
    EXPECT_EQ(form.next->text(), "Next");
}

}  // namespace
}  // namespace kerna::ui
