#pragma once
// The window "共有データの選択": choosing the data area on the shared server that a free row of
// the data selection takes. It opens on the server root used last and lists the areas below
// it (the folders that hold a data descriptor); an area is picked from the list, typed or
// chosen with the folder dialog. OK checks the area (refused when in use or unreadable) and
// remembers its server root.

#include <QDialog>
#include <string>

#include "selection/SharedArea.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kerna {

class TSharedAreaBox : public QDialog {
    Q_OBJECT
  public:
    TSharedAreaBox(TDataInfomation& descriptor, QWidget* parent = nullptr);

    const std::string& Area() const { return area_; }
    const std::string& AreaName() const { return name_; }

  public slots:
    void accept() override;

  private:
    void ListAreas(const std::string& root);
    void Browse();
    void ShowName();

    TDataInfomation& descriptor_;
    QLineEdit* edtArea_;
    QLabel* lblName_;
    QListWidget* lstAreas_;
    std::string area_;
    std::string name_;
};

// Opens the window over parent: true with the chosen area and its name.
bool ChooseSharedArea(QWidget* parent, TDataInfomation& descriptor, std::string& area,
                      std::string& name);

}  // namespace kerna
