#pragma once
// The data-server dialog: the computer name and the data path of the connection ini's section
// for the current connection mode, opened from the logon dialog for client/server mode.

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kerna {

class TAppIniCreateBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAppIniCreateBox(QWidget* parent = nullptr);

  protected:
    // Every showing starts from the client/server section as it is stored.
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    void OKBtnClick();
    void btnCancelClick();
    void btnCompShowClick();

    QLineEdit* txtComputerName_;
    QComboBox* cmbDrive_;
    QLineEdit* txtDataPath_;
    QLineEdit* txtUser_;
    QLineEdit* txtPassword_;
};

}  // namespace kerna
