#pragma once
// The function-key row and the grid's hint of the data selection: which keys are on for the
// processing type and the focused row, and the hint text by installation.

#include <array>
#include <string>

namespace kerna {

// Positions in the key row.
enum FunctionKey {
    kKeyEsc = 0,
    kKeyF1,
    kKeyF2,
    kKeyF3,
    kKeyF4,
    kKeyF5,
    kKeyF6,
    kKeyF7,
    kKeyF8,
    kKeyF12,
    kKeyCount
};

using FunctionKeyCaptions = std::array<std::string, kKeyCount>;

struct FunctionKeyState {
    int SyoriType = 0;
    int Mode = 0;  // ConnectionMode
    bool GridResponds = true;
    bool RowBroken = false;
    // A shared data (NETDRIVE 1) that this operator has not fetched (KYOYULOCK 0).
    bool RowSharedNotFetched = false;
    bool AutoCheckShown = false;
    bool KyoyuDataAuto = false;
};

// "F12:選択" and the others; a caption with nothing after the colon marks the key off.
FunctionKeyCaptions MakeFunctionKeyCaptions(const FunctionKeyState& state);
bool KeyIsOn(const std::string& caption);

// The grid's hint under processing types 0, 1 and 3: the short hint, "|", the long one.
std::string GridHint(int mode);
// The part of a hint the hint area shows: after the first "|", else the whole text.
std::string LongHint(const std::string& hint);

}  // namespace kerna
