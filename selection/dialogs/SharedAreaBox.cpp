#include "selection/dialogs/SharedAreaBox.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/MessageService.h"
#include "selection/DescriptorFile.h"
#include "selection/dialogs/DataDialogLook.h"
#include "ui/WindowPlacement.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 560;
constexpr int kHeight = 360;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The folders below root that hold a data descriptor, sorted by name.
std::vector<std::string> AreasBelow(const std::string& root) {
    std::vector<std::string> areas;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) &&
            fs::is_regular_file(DescriptorPath(it->path().string()), kind)) {
            areas.push_back(it->path().string());
        }
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

}  // namespace

TSharedAreaBox::TSharedAreaBox(TDataInfomation& descriptor, QWidget* parent)
    : QDialog(parent),
      descriptor_(descriptor),
      edtArea_(new QLineEdit(this)),
      lblName_(new QLabel(this)),
      lstAreas_(new QListWidget(this)) {
    setObjectName("SharedAreaBox");
    setWindowTitle("共有データの選択");
    ui::FixDialogSize(this, QSize(kWidth, kHeight));
    edtArea_->setObjectName("edtArea");
    lblName_->setObjectName("lblAreaName");
    lstAreas_->setObjectName("lstAreas");
    ApplyDataDialogLook(*this, {lstAreas_});
    auto* browse = new QPushButton("参照", this);
    browse->setObjectName("btnBrowse");
    browse->setAutoDefault(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("共有データのフォルダ", this));
    folderRow->addWidget(edtArea_, 1);
    folderRow->addWidget(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    // The program's own captions, without the desktop's icons.
    for (QAbstractButton* button : buttons->buttons()) button->setIcon({});
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(lblName_);
    layout->addWidget(lstAreas_, 1);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &TSharedAreaBox::Browse);
    connect(edtArea_, &QLineEdit::editingFinished, this, &TSharedAreaBox::ShowName);
    connect(lstAreas_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        edtArea_->setText(lstAreas_->item(row)->data(Qt::UserRole).toString());
        ShowName();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &TSharedAreaBox::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const std::string root = LastSharedRoot();
    edtArea_->setText(Q(root));
    ListAreas(root);
}

void TSharedAreaBox::ListAreas(const std::string& root) {
    lstAreas_->clear();
    for (const std::string& area : AreasBelow(root)) {
        TDataInfomationRec info;
        ReadDescriptorFile(DescriptorPath(area), info);
        auto* item = new QListWidgetItem(
            Q(fs::path(area).filename().string() + "  " + info.DataListName), lstAreas_);
        item->setData(Qt::UserRole, Q(area));
    }
}

void TSharedAreaBox::Browse() {
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), edtArea_->text());
    if (folder.isEmpty()) return;
    edtArea_->setText(folder);
    ListAreas(folder.toStdString());
    ShowName();
}

void TSharedAreaBox::ShowName() {
    std::string name, refusal;
    CheckSharedArea(descriptor_, edtArea_->text().toStdString(), name, refusal);
    lblName_->setText(name.empty() ? QString() : Q("データ名: " + name));
}

void TSharedAreaBox::accept() {
    std::string refusal;
    if (!CheckSharedArea(descriptor_, edtArea_->text().toStdString(), name_, refusal)) {
        ShowMessage(MsgKind::Warning, refusal);
        return;
    }
    area_ = edtArea_->text().toStdString();
    RememberSharedRoot(area_);
    QDialog::accept();
}

bool ChooseSharedArea(QWidget* parent, TDataInfomation& descriptor, std::string& area,
                      std::string& name) {
    TSharedAreaBox box(descriptor, parent);
    if (box.exec() != QDialog::Accepted) return false;
    area = box.Area();
    name = box.AreaName();
    return true;
}

}  // namespace kerna
