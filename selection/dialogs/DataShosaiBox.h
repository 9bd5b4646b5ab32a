#pragma once
// The data details window ("データの詳細情報"): the state and facts of one data, its editable
// data list name, the update prohibition and the clearing of a stuck state.

#include <QDialog>

#include "selection/DataSentaku.h"

class QCheckBox;
class QLineEdit;

namespace kerna {

class TDataShosaiBox : public QDialog {
    Q_OBJECT
  public:
    TDataShosaiBox(const TDataDetails& details, QWidget* parent = nullptr);

    // What OK hands back.
    TDataDetailsChange Change() const;

  private:
    QWidget* MakeManagement(const TDataDetails& details);
    QWidget* MakeBasics(const TDataDetails& details);

    QLineEdit* edtName_;
    QCheckBox* chkClearState_;
    QCheckBox* chkUpdateLock_;
};

}  // namespace kerna
