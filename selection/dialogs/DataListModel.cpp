#include "selection/dialogs/DataListModel.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPixmap>

#include "selection/DataSentaku.h"

namespace kerna {
namespace {

constexpr int kIconSize = 16;
const QColor kBrokenColor(255, 96, 96);
const QColor kIconColor(120, 90, 20);
const QColor kNeutralColor(200, 200, 200);

QPixmap Canvas() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A key: a ring and a bit.
QIcon KeyIcon() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kIconColor, 2));
    p.drawEllipse(QRectF(1.5, 4.5, 6, 6));
    p.drawLine(QPointF(7.5, 7.5), QPointF(14.5, 7.5));
    p.drawLine(QPointF(12.5, 7.5), QPointF(12.5, 11));
    p.drawLine(QPointF(14.5, 7.5), QPointF(14.5, 10));
    return QIcon(pixmap);
}

// A folder shared over the network: a folder over a line to two stations.
QIcon SharedIcon() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(40, 80, 160), 1));
    p.setBrush(QColor(250, 210, 90));
    p.drawRect(QRect(2, 2, 11, 7));
    p.drawLine(QPoint(7, 9), QPoint(7, 12));
    p.drawLine(QPoint(2, 12), QPoint(13, 12));
    p.drawRect(QRect(1, 13, 2, 2));
    p.drawRect(QRect(12, 13, 2, 2));
    return QIcon(pixmap);
}

// A small dot: the row has neither mark.
QIcon NeutralIcon() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kNeutralColor);
    p.drawEllipse(QRectF(6, 6, 4, 4));
    return QIcon(pixmap);
}

}  // namespace

TDataListModel::TDataListModel(TDataSentaku& selection, QObject* parent)
    : QAbstractTableModel(parent),
      selection_(selection),
      keyIcon_(KeyIcon()),
      sharedIcon_(SharedIcon()),
      neutralIcon_(NeutralIcon()) {}

int TDataListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : selection_.RowCount();
}

int TDataListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TDataListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(selection_.ColumnText(row, column));
        case Qt::DecorationRole:
            return Icon(row, column);
        case Qt::BackgroundRole:
            if (selection_.Row(row).DATA_STATUS == 1) return QBrush(kBrokenColor);
            return {};
        case Qt::TextAlignmentRole:
            if (column == kColNo || column == kColNendo) {
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            }
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant TDataListModel::Icon(int row, int column) const {
    const TDataListRec& rec = selection_.Row(row);
    if (column == kColLock) return rec.DATALOCK != 0 ? keyIcon_ : neutralIcon_;
    if (column == kColShare) {
        return rec.NETDRIVE == 1 && rec.KYOYULOCK == 0 ? sharedIcon_ : neutralIcon_;
    }
    return {};
}

QVariant TDataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(selection_.HeaderText(section));
}

void TDataListModel::Rebuild(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

void TDataListModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

}  // namespace kerna
