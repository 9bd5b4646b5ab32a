#include "selection/dialogs/VirtualKey.h"

namespace kerna {
namespace {

constexpr int kKeypadZero = 96;

int KeypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kKeypadZero + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Comma:
            return 108;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            return 0;
    }
}

// The punctuation keys where a Japanese keyboard has them, unshifted.
int PunctuationKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Colon:
            return 186;
        case Qt::Key_Semicolon:
            return 187;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Slash:
            return 191;
        case Qt::Key_At:
            return 192;
        case Qt::Key_BracketLeft:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_yen:
            return 220;
        case Qt::Key_BracketRight:
            return 221;
        case Qt::Key_AsciiCircum:
            return 222;
        case Qt::Key_Underscore:
            return 226;
        default:
            return 0;
    }
}

}  // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (modifiers & Qt::KeypadModifier) return KeypadKey(qtKey);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;
    }
    return PunctuationKey(qtKey);
}

}  // namespace kerna
