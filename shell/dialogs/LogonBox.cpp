#include "shell/dialogs/LogonBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/AppEnvironment.h"
#include "platform/Secrets.h"
#include "shell/ConnectionIni.h"
#include "shell/Logon.h"
#include "shell/dialogs/AppIniCreateBox.h"
#include "ui/WindowPlacement.h"

namespace kerna {
namespace {

constexpr int kCodeLength = 9;
constexpr int kPasswordLength = 16;

QLineEdit* Edit(const char* name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

template <typename Button>
Button* Named(const char* text, const char* name, QWidget* parent) {
    auto* button = new Button(text, parent);
    button->setObjectName(name);
    return button;
}

QString FirstLine() {
    return QString("%1 を利用するには、").arg(QString::fromStdString(Env().AppDisplayName));
}

}  // namespace

TLogonBox::TLogonBox(QWidget* parent)
    : QDialog(parent),
      txtCode_(Edit("txtCode", kCodeLength, this)),
      txtPassword_(Edit("txtPassword", kPasswordLength, this)),
      btnSA_(Named<QRadioButton>("スタンドアロン", "btnSA", this)),
      btnCS_(Named<QRadioButton>("クライアント(C/S)", "btnCS", this)),
      btnServerSettei_(Named<QPushButton>("サーバー設定", "btnServerSettei", this)),
      OKBtn_(Named<QPushButton>("OK", "OKBtn", this)),
      appIniBox_(new TAppIniCreateBox(this)) {
    FormCreate();
}

void TLogonBox::FormCreate() {
    setObjectName("LogonBox");
    setWindowTitle("ログイン");
    txtCode_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtCode_));
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setStyleSheet("lineedit-password-character: 42");
    txtPassword_->installEventFilter(this);
    QPushButton* cancel = Named<QPushButton>("キャンセル", "CancelBtn", this);
    OKBtn_->setDefault(true);
    connect(OKBtn_, &QPushButton::clicked, this, &TLogonBox::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSA_, &QRadioButton::toggled, this, &TLogonBox::btnSAClick);
    connect(btnCS_, &QRadioButton::toggled, this, &TLogonBox::btnSAClick);
    connect(btnServerSettei_, &QPushButton::clicked, this, &TLogonBox::btnServerSetteiClick);
    (ReadConnectMode(Env()) != 0 ? btnCS_ : btnSA_)->setChecked(true);
    btnSAClick();

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("オペレータコード", this), 0, 0);
    fields->addWidget(txtCode_, 0, 1);
    fields->addWidget(new QLabel("パスワード", this), 1, 0);
    fields->addWidget(txtPassword_, 1, 1);
    auto* modes = new QGroupBox("接続方法", this);
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->addWidget(btnSA_);
    modeLayout->addWidget(btnCS_);
    modeLayout->addStretch();
    modeLayout->addWidget(btnServerSettei_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    auto* line1 = new QLabel(FirstLine(), this);
    line1->setObjectName("lblMessage1");
    auto* line2 = new QLabel("オペレータコードとパスワードを入力して下さい。", this);
    line2->setObjectName("lblMessage2");
    layout->addWidget(line1);
    layout->addWidget(line2);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addWidget(modes);
    layout->addLayout(buttons);
    ui::FixDialogSize(this, {});
    setTabOrder(txtCode_, txtPassword_);
    setTabOrder(txtPassword_, OKBtn_);
    txtCode_->setFocus();
}

// Brought to the front: the logon comes before the wizard window can be used.
void TLogonBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

bool TLogonBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPassword_ && txtPasswordKeyPress(event)) return true;
    return QDialog::eventFilter(watched, event);
}

// Enter in the password goes on to OK instead of pressing it.
bool TLogonBox::txtPasswordKeyPress(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    OKBtn_->setFocus();
    return true;
}

void TLogonBox::btnSAClick() {
    const int mode = btnCS_->isChecked() ? 1 : 0;
    Env().ConnectionMode = mode;
    btnServerSettei_->setEnabled(mode == 1);
}

void TLogonBox::btnServerSetteiClick() {
    appIniBox_->exec();
}

void TLogonBox::OKBtnClick() {
    LogonInput input;
    input.ConnectionMode = btnCS_->isChecked() ? 1 : 0;
    input.OperatorCode = txtCode_->text().toStdString();
    input.Password = txtPassword_->text().toStdString();
    RefusalFocus focus = RefusalFocus::Unchanged;
    const LogonOutcome outcome = TryLogon(input, &focus);
    // The operator's password is needed for the logon only.
    platform::WipeText(input.Password);
    switch (outcome) {
        case LogonOutcome::LoggedOn:
            txtPassword_->clear();
            accept();
            break;
        case LogonOutcome::Failed:
            reject();
            break;
        case LogonOutcome::Refused:
            if (focus == RefusalFocus::OperatorCode) {
                txtCode_->setFocus();
                txtCode_->selectAll();
            }
            break;
    }
}

}  // namespace kerna
