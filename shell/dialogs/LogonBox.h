#pragma once
// The logon dialog: the operator code, the password and the connection mode. OK lets the system
// database decide; the dialog closes with OK after a logon, stays open after a refusal and closes
// with Cancel after a failure, which ends the program.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kerna {

class TAppIniCreateBox;

class TLogonBox : public QDialog {
    Q_OBJECT
  public:
    explicit TLogonBox(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void OKBtnClick();
    void btnSAClick();
    void btnServerSetteiClick();
    bool txtPasswordKeyPress(QEvent* event);

    QLineEdit* txtCode_;
    QLineEdit* txtPassword_;
    QRadioButton* btnSA_;
    QRadioButton* btnCS_;
    QPushButton* btnServerSettei_;
    QPushButton* OKBtn_;
    TAppIniCreateBox* appIniBox_;
};

}  // namespace kerna
