#pragma once
// Placing the program's own top-level windows: above an owner window, and centred on an area.

class QRect;
class QWidget;

namespace kerna::ui {

// The window of owner (if it has one yet) becomes the transient parent of window. The window
// stays a top-level widget of its own rather than a Qt child: a child would share its owner's
// enabled state, and the progress window disables its owner.
void SetWindowOwner(QWidget* window, QWidget* owner);

// Moves window so that its frame is centred on area (an empty area leaves it where it is);
// creates the window first, so that the frame's size is known.
void CentreOn(QWidget* window, const QRect& area);

}  // namespace kerna::ui
