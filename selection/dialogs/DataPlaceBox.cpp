#include "selection/dialogs/DataPlaceBox.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "selection/dialogs/DataDialogLook.h"
#include "ui/WindowPlacement.h"

namespace kerna {
namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 300;
constexpr int kNameWidth = 160;

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

TDataPlaceBox::TDataPlaceBox(const std::vector<TDataPlace>& places, QWidget* parent)
    : QDialog(parent) {
    setObjectName("DataPlaceBox");
    setWindowTitle("データの場所の設定");
    ui::FixDialogSize(this, QSize(kWidth, kHeight));
    auto* grid = new QTableWidget(static_cast<int>(places.size()), 3, this);
    grid->setObjectName("gridDataPlaces");
    ApplyDataDialogLook(*this, {grid});
    grid->setHorizontalHeaderLabels({"No", "名称", "場所"});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(places.size()); ++row) {
        const TDataPlace& place = places[row];
        grid->setItem(row, 0, Cell(QString::number(place.REC)));
        grid->setItem(row, 1, Cell(QString::fromStdString(place.NAME)));
        grid->setItem(row, 2, Cell(QString::fromStdString(place.PATH)));
    }
    grid->resizeColumnToContents(0);
    grid->setColumnWidth(1, kNameWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Ok)->setIcon({});
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addWidget(buttons);
}

}  // namespace kerna
