#pragma once
// The small list the equity page opens on a line: every target account (mode "Kamoku") or
// every target change reason (mode "Jiyuu") of the tax application, one to pick for the line.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kerna {

class TJiyuuSentakuDialog : public QDialog {
    Q_OBJECT

  public:
    // printName is the line's name as the page shows it; mode "Kamoku" or "Jiyuu".
    TJiyuuSentakuDialog(QWidget* owner, const QString& printName, const QString& mode);

    // Selects the first item of that name and scrolls it to the top.
    void PreselectName(const QString& name);

    QString SelectedName;
    int SelectedIndex = -1;

  private:
    void btnOKClick();
    void ListView1DblClick();
    // The position of the first target entry of that name, from the name-to-position list.
    int PositionOf(const QString& name) const;

    QString mode_;
    QString ItemWord;
    QStringList positions_;  // "name=position"
    QLabel* Label1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

}  // namespace kerna
