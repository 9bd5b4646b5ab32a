#pragma once
// The look the data-selection dialogs take from the installation and the operator: the
// operator's font (the second font copy of the environment) and, in the partner edition, the
// edition's colours of their data lists.

#include <QFont>
#include <initializer_list>

class QAbstractItemView;
class QWidget;

namespace kerna {

namespace db {
struct OperatorSettings;
}

// base with the operator's font: its name when the system has the family (at a position after
// the first of the system's list), its size and its style (1 bold, 2 italic, 3 both).
QFont OperatorFont(const QFont& base, const db::OperatorSettings& operatorSettings);

// Gives dialog the logged-on operator's font, and lists the edition's colours where it has
// its own (background, selection and text).
void ApplyDataDialogLook(QWidget& dialog, std::initializer_list<QAbstractItemView*> lists = {});

}  // namespace kerna
