#pragma once
// Placing the program's own top-level windows: above an owner window, and centred on an area.

class QDialog;
class QRect;
class QSize;
class QWidget;

namespace kerna::ui {

// The window of owner (if it has one yet) becomes the transient parent of window. The window
// stays a top-level widget of its own rather than a Qt child: a child would share its owner's
// enabled state, and the progress window disables its owner.
void SetWindowOwner(QWidget* window, QWidget* owner);

// Moves window so that its frame is centred on area (an empty area leaves it where it is);
// creates the window first, so that the frame's size is known.
void CentreOn(QWidget* window, const QRect& area);

// A dialog whose size is fixed, as a dialog border is: it can be neither resized nor
// maximised (a window manager offers neither for a window whose least and greatest sizes
// agree). With an empty size it keeps its layout's size, following its content.
void FixDialogSize(QDialog* dialog, const QSize& size);

}  // namespace kerna::ui
