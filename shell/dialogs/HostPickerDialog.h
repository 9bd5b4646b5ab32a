#pragma once
// Picks the data server's computer from the host names this machine knows; cancelling leaves
// the name to be typed by hand.

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace kerna {

class HostPickerDialog : public QDialog {
    Q_OBJECT
  public:
    HostPickerDialog(const std::vector<std::string>& hosts, QWidget* parent = nullptr);

    // The selected name; empty when none is selected.
    QString ChosenHost() const;

  private:
    QListWidget* lstHosts_;
};

}  // namespace kerna
