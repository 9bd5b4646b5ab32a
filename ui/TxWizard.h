#pragma once
// The wizard page control: named pages on a stack, stepped forward and back by two push buttons
// of the hosting form. It keeps the buttons' captions, the Back button's visibility and the
// header and information labels in step with the current page, and lets the host check a page
// before it is left (NextClicking may veto), react after a step forward (NextClick) and learn
// of the finish request (NextClick with finalState true: Next on the last page).

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QStringList>

namespace kerna::ui {

class TxWizard : public QStackedWidget {
    Q_OBJECT

  public:
    explicit TxWizard(QWidget* parent = nullptr);

    // Adds an empty page named name at the end; the host fills it.
    QWidget* AddPage(const QString& name);

    QStringList Pages() const;
    int PageIndex() const { return currentIndex(); }
    // Shows the page and raises PageChanged; out of range or the current page does nothing.
    // Buttons and labels are left alone.
    void SetPageIndex(int index);
    QString ActivePage() const;
    void SetActivePage(const QString& name);

    QString NextButtonCap() const { return nextButtonCap_; }
    void SetNextButtonCap(const QString& caption) { nextButtonCap_ = caption; }
    QString NextButtonFinCap() const { return nextButtonFinCap_; }
    void SetNextButtonFinCap(const QString& caption) { nextButtonFinCap_ = caption; }
    QString BackButtonCap() const { return backButtonCap_; }
    void SetBackButtonCap(const QString& caption) { backButtonCap_ = caption; }

    // The buttons and labels belong to the host; attaching a button routes its clicks here.
    QPushButton* NextButton() const { return nextButton_; }
    void SetNextButton(QPushButton* button);
    QPushButton* BackButton() const { return backButton_; }
    void SetBackButton(QPushButton* button);
    QLabel* LblHeader() const { return lblHeader_; }
    void SetLblHeader(QLabel* label);
    QLabel* LblInfo() const { return lblInfo_; }
    void SetLblInfo(QLabel* label);

    // One line per page, by page index.
    QStringList HeaderCaption() const { return headerCaption_; }
    void SetHeaderCaption(const QStringList& lines);
    QStringList InfoCaption() const { return infoCaption_; }
    void SetInfoCaption(const QStringList& lines);

    // What a click on the attached buttons runs; sender is the button that was pressed.
    void NextButtonClick(QObject* sender);
    void BackButtonClick(QObject* sender);

  signals:
    void PageChanged();
    // Raised first on every Next; clearing allowChange keeps the current page. Connected
    // directly (the host lives on the same thread), so the veto is seen at once. finalState is
    // always false here.
    void NextClicking(QObject* sender, bool finalState, bool& allowChange);
    void NextClick(QObject* sender, bool finalState);
    void BackClick(QObject* sender);

  private:
    bool OnLastPage() const { return count() == PageIndex() + 1; }
    bool OnFirstPage() const { return PageIndex() <= 0; }
    void ShowCaptionsOfPage();
    void SetNextCaption(const QString& caption);
    void SetBackHidden(bool hidden);

    QString nextButtonCap_;
    QString nextButtonFinCap_;
    QString backButtonCap_;
    QPointer<QPushButton> nextButton_;
    QPointer<QPushButton> backButton_;
    QPointer<QLabel> lblHeader_;
    QPointer<QLabel> lblInfo_;
    QMetaObject::Connection nextConnection_;
    QMetaObject::Connection backConnection_;
    QStringList headerCaption_;
    QStringList infoCaption_;
};

}  // namespace kerna::ui
