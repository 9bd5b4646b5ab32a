#include "shell/dialogs/AppIniCreateBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "common/TextCase.h"
#include "platform/HostNames.h"
#include "platform/KnownFolders.h"
#include "shell/ConnectionIni.h"
#include "shell/Logon.h"
#include "shell/dialogs/HostPickerDialog.h"
#include "ui/WindowPlacement.h"

namespace kerna {
namespace {

constexpr int kServerMode = 1;

QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The server's login is kept as it is stored: the user cannot see or change it here.
QLineEdit* HiddenEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEnabled(false);
    edit->hide();
    return edit;
}

// The login edits are hidden; an empty one (a connection ini without a login) is refused with
// the dialog kept open rather than written.
bool LeftEmpty(const QLineEdit& edit, const char* message) {
    if (!edit.text().trimmed().isEmpty()) return false;
    ShowMessage(MsgKind::Error, message, MsgButtons::Yes);
    return true;
}

}  // namespace

TAppIniCreateBox::TAppIniCreateBox(QWidget* parent)
    : QDialog(parent),
      txtComputerName_(new QLineEdit(this)),
      cmbDrive_(new QComboBox(this)),
      txtDataPath_(new QLineEdit(this)),
      txtUser_(HiddenEdit("txtUser", this)),
      txtPassword_(HiddenEdit("txtPassword", this)) {
    FormCreate();
}

void TAppIniCreateBox::FormCreate() {
    setObjectName("AppIniCreateBox");
    setWindowTitle("データサーバーの設定");
    txtComputerName_->setObjectName("txtComputerName");
    cmbDrive_->setObjectName("cmbDrive");
    for (char drive = 'C'; drive <= 'Z'; ++drive) cmbDrive_->addItem(QString("%1:").arg(drive));
    txtDataPath_->setObjectName("txtDataPath");
    txtDataPath_->setReadOnly(true);
    txtDataPath_->setText(QString::fromStdString(Env().ServerDir));

    QPushButton* browse = Button("参照", "btnCompShow", this);
    QPushButton* ok = Button("OK", "OKBtn", this);
    QPushButton* cancel = Button("キャンセル", "btnCancel", this);
    ok->setDefault(true);
    connect(browse, &QPushButton::clicked, this, &TAppIniCreateBox::btnCompShowClick);
    connect(ok, &QPushButton::clicked, this, &TAppIniCreateBox::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TAppIniCreateBox::btnCancelClick);

    auto* fields = new QGridLayout;
    fields->addWidget(Label("コンピュータ名", txtComputerName_, this), 0, 0);
    fields->addWidget(txtComputerName_, 0, 1, 1, 2);
    fields->addWidget(browse, 0, 3);
    fields->addWidget(Label("ドライブ", cmbDrive_, this), 1, 0);
    fields->addWidget(cmbDrive_, 1, 1);
    fields->addWidget(Label("データパス", txtDataPath_, this), 2, 0);
    fields->addWidget(txtDataPath_, 2, 1, 1, 3);
    fields->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("データサーバーを利用するための設定をおこないます。", this));
    layout->addWidget(new QLabel("データサーバーの情報を入力して下さい。", this));
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    ui::FixDialogSize(this, sizeHint().expandedTo(QSize(460, 0)));
}

void TAppIniCreateBox::showEvent(QShowEvent* event) {
    AppEnvironment server = Env();
    ReadLogonSettings(server, kServerMode);
    txtComputerName_->setText(QString::fromStdString(server.ServerHost));
    const int drive = cmbDrive_->findText(
        QString::fromStdString(platform::DriveOf(server.SystemDbDir)), Qt::MatchFixedString);
    cmbDrive_->setCurrentIndex(drive < 0 ? 0 : drive);
    txtUser_->setText(QString::fromStdString(server.DbUser));
    txtPassword_->setText(QString::fromStdString(server.DbPassword));
    txtComputerName_->setFocus();
    QDialog::showEvent(event);
}

void TAppIniCreateBox::OKBtnClick() {
    AppEnvironment& env = Env();
    const std::string host = txtComputerName_->text().trimmed().toStdString();
    if (env.ConnectionMode == kServerMode && host.empty()) {
        ShowMessage(MsgKind::Error, "コンピュータ名が指定されていません。\r入力してください。",
                    MsgButtons::Yes);
        txtComputerName_->setFocus();
        return;
    }
    if (LeftEmpty(*txtUser_, "データベースのユーザーが指定されていません。\r入力してください。") ||
        LeftEmpty(*txtPassword_,
                  "データベースのパスワードが指定されていません。\r入力してください。")) {
        return;
    }
    env.ServerHost = env.ConnectionMode == kServerMode ? LowerAscii(host) : std::string();
    env.SystemDbDir = LowerAscii((cmbDrive_->currentText() + txtDataPath_->text()).toStdString());
    env.DbUser = UpperAscii(txtUser_->text().toStdString());
    env.DbPassword = LowerAscii(txtPassword_->text().toStdString());
    env.GoGlobal = false;
    env.GroupMode = false;
    env.ServerFlag = false;
    WriteConnectionIni(env, false);
    accept();
}

void TAppIniCreateBox::btnCancelClick() {
    reject();
}

void TAppIniCreateBox::btnCompShowClick() {
    HostPickerDialog picker(platform::HostNames(), this);
    if (picker.exec() != QDialog::Accepted || picker.ChosenHost().isEmpty()) return;
    txtComputerName_->setText(picker.ChosenHost());
}

}  // namespace kerna
