#include "shell/dialogs/HostPickerDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/WindowPlacement.h"

namespace kerna {

HostPickerDialog::HostPickerDialog(const std::vector<std::string>& hosts, QWidget* parent)
    : QDialog(parent), lstHosts_(new QListWidget(this)) {
    setObjectName("HostPickerDialog");
    setWindowTitle("コンピュータの参照");
    auto* prompt = new QLabel(
        "サーバーのコンピュータを選択して下さい。サーバーのコンピュータがリストに無い場合は、"
        "[ｷｬﾝｾﾙ]を押してコンピュータ名を入力して下さい。",
        this);
    prompt->setObjectName("lblPrompt");
    prompt->setWordWrap(true);
    lstHosts_->setObjectName("lstHosts");
    for (const std::string& host : hosts) lstHosts_->addItem(QString::fromStdString(host));
    if (lstHosts_->count() > 0) lstHosts_->setCurrentRow(0);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto* cancel = new QPushButton("ｷｬﾝｾﾙ", this);
    cancel->setObjectName("CancelBtn");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstHosts_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(lstHosts_);
    layout->addLayout(buttons);
    ui::FixDialogSize(this, QSize(380, 300));
}

QString HostPickerDialog::ChosenHost() const {
    const QListWidgetItem* item = lstHosts_->currentItem();
    return item ? item->text() : QString();
}

}  // namespace kerna
