#pragma once
// The data list's grid as a Qt model over the selection's rows: the column texts, the header
// with the sort mark, red broken rows, and the key and shared icons.

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

namespace kerna {

class TDataSentaku;

class TDataListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TDataListModel(TDataSentaku& selection, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Runs change, which builds the selection's rows again, as a reset of the model.
    void Rebuild(const std::function<void()>& change);
    // One row changed in place (its broken mark).
    void RowChanged(int row);

  private:
    QVariant Icon(int row, int column) const;

    TDataSentaku& selection_;
    QIcon keyIcon_;
    QIcon sharedIcon_;
    QIcon neutralIcon_;
};

}  // namespace kerna
