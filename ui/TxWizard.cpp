#include "ui/TxWizard.h"

namespace kerna::ui {
namespace {

// Without a line for the index, or with index -1 on an empty stack, the label keeps the text it
// had.
void ShowLine(QLabel* label, const QStringList& lines, int index) {
    if (label != nullptr && index >= 0 && index < lines.size()) {
        label->setText(lines.at(index));
    }
}

}  // namespace

TxWizard::TxWizard(QWidget* parent)
    : QStackedWidget(parent),
      nextButtonCap_(QStringLiteral("次へ(&N) >")),
      nextButtonFinCap_(QStringLiteral("完了(&F)")),
      backButtonCap_(QStringLiteral("< 戻る(&B)")) {}

QWidget* TxWizard::AddPage(const QString& name) {
    auto* page = new QWidget(this);
    page->setObjectName(name);
    addWidget(page);
    return page;
}

QStringList TxWizard::Pages() const {
    QStringList names;
    for (int i = 0; i < count(); ++i) {
        names.append(widget(i)->objectName());
    }
    return names;
}

void TxWizard::SetPageIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex()) {
        return;
    }
    setCurrentIndex(index);
    emit PageChanged();
}

QString TxWizard::ActivePage() const {
    return currentWidget() != nullptr ? currentWidget()->objectName() : QString();
}

void TxWizard::SetActivePage(const QString& name) {
    SetPageIndex(static_cast<int>(Pages().indexOf(name)));
}

void TxWizard::SetNextButton(QPushButton* button) {
    // Without this a replaced button would go on turning pages, and one attached twice would step
    // two pages per click.
    disconnect(nextConnection_);
    nextButton_ = button;
    if (button == nullptr) {
        return;
    }
    nextConnection_ =
        connect(button, &QPushButton::clicked, this, [this, button] { NextButtonClick(button); });
    // The caption is chosen from the page count at this moment, so the pages should be added
    // before the button is attached.
    button->setText(count() == 1 ? nextButtonFinCap_ : nextButtonCap_);
}

void TxWizard::SetBackButton(QPushButton* button) {
    disconnect(backConnection_);
    backButton_ = button;
    if (button == nullptr) {
        return;
    }
    backConnection_ =
        connect(button, &QPushButton::clicked, this, [this, button] { BackButtonClick(button); });
    // Back stays hidden until a step forward shows it.
    button->hide();
    button->setText(backButtonCap_);
}

void TxWizard::SetLblHeader(QLabel* label) {
    lblHeader_ = label;
    ShowLine(label, headerCaption_, PageIndex());
}

void TxWizard::SetLblInfo(QLabel* label) {
    lblInfo_ = label;
    ShowLine(label, infoCaption_, PageIndex());
}

void TxWizard::SetHeaderCaption(const QStringList& lines) {
    headerCaption_ = lines;
}

void TxWizard::SetInfoCaption(const QStringList& lines) {
    infoCaption_ = lines;
}

void TxWizard::NextButtonClick(QObject* sender) {
    // Taken before the signal, since a handler may change the page or add one. An empty stack also
    // counts as last (0 == -1 + 1).
    const bool wasLast = OnLastPage();
    bool finalState = false;
    bool allowChange = true;
    emit NextClicking(sender, finalState, allowChange);
    if (!allowChange) {
        return;
    }
    if (count() == 1 || wasLast) {
        finalState = true;
    } else {
        SetPageIndex(PageIndex() + 1);
        ShowCaptionsOfPage();
        SetBackHidden(false);
    }
    if (OnLastPage()) {
        SetNextCaption(nextButtonFinCap_);
    }
    // finalState tells of the page that was left. With three pages, Next on index 1 shows index 2
    // and the finish caption but reports false; the following click reports true.
    emit NextClick(sender, finalState);
}

void TxWizard::BackButtonClick(QObject* sender) {
    if (count() == 1 || OnFirstPage()) {
        SetBackHidden(true);
    } else {
        SetPageIndex(PageIndex() - 1);
        ShowCaptionsOfPage();
        SetNextCaption(nextButtonCap_);
        // Back from index 1 lands on index 0 and hides the button at once.
        if (OnFirstPage()) {
            SetBackHidden(true);
        }
    }
    emit BackClick(sender);
}

void TxWizard::ShowCaptionsOfPage() {
    ShowLine(lblHeader_, headerCaption_, PageIndex());
    ShowLine(lblInfo_, infoCaption_, PageIndex());
}

void TxWizard::SetNextCaption(const QString& caption) {
    if (nextButton_ != nullptr) {
        nextButton_->setText(caption);
    }
}

void TxWizard::SetBackHidden(bool hidden) {
    if (backButton_ != nullptr) {
        backButton_->setHidden(hidden);
    }
}

}  // namespace kerna::ui
