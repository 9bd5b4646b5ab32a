/*
 * Builds the captions of the function-key row and the hint texts of the grid. A caption carries
 * its own on or off state: MakeFunctionKeyCaptions starts from the defaults of the mode and cuts
 * the text after the colon for keys that are off, and KeyIsOn reads that state back. The hint
 * likewise packs two texts into one string, which GridHint joins with a bar and LongHint splits.
 */
#include "selection/FunctionKeys.h"

namespace kerna {
namespace {

constexpr const char* kShortHint = "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。";

const FunctionKeyCaptions& Defaults(int mode) {
    static const FunctionKeyCaptions standAlone{
        "ESC:ｷｬﾝｾﾙ",   "F1:ヘルプ", "F2:コピー", "F3:新規作成", "F4:割当解除",
        "F5:ﾃﾞｰﾀ削除", "F6:保存",   "F7:復元",   "F8:印刷",     "F12:選択"};
    // Built once, on the first call, as a copy of the stand-alone row, so a changed default
    // caption reaches both rows unless it is F4.
    static const FunctionKeyCaptions server = [] {
        FunctionKeyCaptions keys = standAlone;
        keys[kKeyF4] = "F4:領域追加";
        return keys;
    }();
    return mode == 0 ? standAlone : server;
}

// The key name and the colon alone.
std::string Off(const std::string& caption) {
    // "F5:ﾃﾞｰﾀ削除" becomes "F5:". Without a colon, npos + 1 wraps to 0 and the result is empty,
    // which KeyIsOn also reads as off.
    return caption.substr(0, caption.find(':') + 1);
}

}  // namespace

FunctionKeyCaptions MakeFunctionKeyCaptions(const FunctionKeyState& s) {
    FunctionKeyCaptions keys = Defaults(s.Mode);
    if (s.SyoriType == 3) {
        // Relies on F1 to F8 being consecutive in the enum; ESC and F12 lie outside the loop and
        // keep their captions.
        for (int key = kKeyF1; key <= kKeyF8; ++key) keys[key] = Off(keys[key]);
    } else if (s.SyoriType == 2 || s.SyoriType == 4) {
        keys[kKeyF3] = Off(keys[kKeyF3]);
    }
    // A shared row not yet fetched blocks selection in mode 0 when the automatic check is shown
    // but not ticked.
    const bool sharedBlocked =
        s.Mode == 0 && s.RowSharedNotFetched && s.AutoCheckShown && !s.KyoyuDataAuto;
    if (!s.GridResponds || s.RowBroken || sharedBlocked) keys[kKeyF12] = Off(keys[kKeyF12]);
    return keys;
}

bool KeyIsOn(const std::string& caption) {
    const size_t colon = caption.find(':');
    return colon != std::string::npos && colon + 1 < caption.size();
}

std::string GridHint(int mode) {
    const std::string choose = std::string(kShortHint) + "\r\n空白行は選択できません。";
    const std::string create =
        "［F3］で新規にﾃﾞｰﾀを作成するか、又は［F7］で作成済みのﾃﾞｰﾀを復元してください。";
    std::string text;
    if (mode == 0) {
        text = choose + create +
               "\r\n選択ﾃﾞｰﾀを削除する場合は［F5］、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を"
               "押します。\r\n共有ﾃﾞｰﾀを処理する場合は［共有取得］、取得した共有ﾃﾞｰﾀを他のｵﾍﾟﾚｰﾀが"
               "使えるようにする場合は［共有保管］をｸﾘｯｸします。";
    } else if (mode == 1) {
        text = choose;
    } else {
        text = choose + create +
               "\r\n選択ﾃﾞｰﾀを削除する場合は［F5］を、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］"
               "を押します。";
    }
    return std::string(kShortHint) + "|" + text;
}

std::string LongHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

}  // namespace kerna
