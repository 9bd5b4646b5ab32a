#pragma once
// The data places window ("データの場所の設定") of a server installation: the registered places
// with their names and folders. Registering and changing places belongs to the suite's
// maintenance; this program shows them as they are.

#include <QDialog>
#include <vector>

#include "selection/DataPlaces.h"

namespace kerna {

class TDataPlaceBox : public QDialog {
    Q_OBJECT
  public:
    explicit TDataPlaceBox(const std::vector<TDataPlace>& places, QWidget* parent = nullptr);
};

}  // namespace kerna
