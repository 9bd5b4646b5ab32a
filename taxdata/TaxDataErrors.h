#pragma once
// Codes and messages of the export errors that the tax data raises.

#include <string>

namespace kerna {

inline constexpr int kSyukeiFailedCode = 1;
inline const std::string kSyukeiFailedMessage = "決算書の集計処理に失敗しました。";

inline constexpr int kEmptyPrintNameCode = 2;
inline const std::string kEmptyPrintNameMessage = "決算書項目で空の印刷名称が存在します。";

inline constexpr int kEquityInconsistentCode = 6;
inline const std::string kEquityInconsistentMessage =
    "株主資本等変動計算書に項目の不整合がありました。\r"
    "ウィザード画面の[戻る]ボタンで設定ページに戻り、不整合項目を見直して下さい。\r\r"
    "見直さずに終了するには、ウィザード画面の[キャンセル]ボタンを押してください。";

// A setting of the statements that the user must correct (a cleared audit-date part): shown as
// a notice, with the wizard kept open for the correction and Finish again.
inline constexpr int kSettingToCorrectCode = 16;
inline const std::string kSettingToCorrectAdvice =
    "決算書の設定を見直してから、もう一度[完了]ボタンを押してください。";

// Where the builder is: started, done (each statement sets it), or stopped because the
// equity-change statement is inconsistent.
enum class BuildResult { Done = 1, Started = 3, EquityInconsistent = 9 };

}  // namespace kerna
