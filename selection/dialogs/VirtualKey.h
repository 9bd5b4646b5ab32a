#pragma once
// The virtual key code a key press stands for, as the data list's search counts keys: digits,
// letters, the numeric keypad and the punctuation keys of a Japanese keyboard. 0 for any other
// key and for keys held with Ctrl or Alt.

#include <Qt>

namespace kerna {

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kerna
