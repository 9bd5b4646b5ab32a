/*
 * Turns the program's arguments into a caller hand-off or a message saying why the start is
 * refused. ParseCommandLine splits the single argument, converts its first three fields to
 * integers and stops at the first bad one; the fourth is taken as text.
 */
#include "shell/CommandLine.h"

#include <charconv>

#include "export/TextRules.h"

namespace kerna {
namespace {

constexpr const char* kTooManyArguments =
    "不正な引数が渡されました。\r\rアプリケーションを強制終了します。";

// A missing or empty field is 0; anything but a decimal integer is refused.
bool ParseField(const std::string& field, int64_t& value) {
    value = 0;
    if (field.empty()) return true;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // Conversion stops at the first character that does not fit, so "12a" yields 12 but is refused
    // because end falls short of last. A number too large for 64 bits is refused through ec.
    return ec == std::errc() && end == last;
}

std::string BadFieldMessage(int index, const std::string& field) {
    // Same order as the targets array in ParseCommandLine; index must be 0 to 2.
    static const char* kNames[] = {"呼び出し元ウィンドウ", "メッセージ番号", "機能番号"};
    return std::string("起動パラメータの") + kNames[index] + "「" + field +
           "」が整数ではありません。\r\rアプリケーションを強制終了します。";
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    if (args.empty()) {
        result.Ok = true;
        return result;
    }
    if (args.size() >= 2) {
        result.Message = kTooManyArguments;
        return result;
    }
    TMojiBunkatu fields;
    fields.Split(args[0]);
    int64_t* targets[] = {&result.HandOff.CallerWindow, &result.HandOff.CallerMessage,
                          &result.HandOff.CallerParam};
    for (int i = 0; i < 3; ++i) {
        if (!ParseField(fields.Item(i), *targets[i])) {
            result.Message = BadFieldMessage(i, fields.Item(i));
            return result;
        }
    }
    // Set once all three numbers are valid, so "0,0,0,out.txt" still counts as a hand-off.
    result.HandOff.HasParameter = true;
    result.HandOff.OutputFileName = fields.Item(3);
    result.Ok = true;
    return result;
}

}  // namespace kerna
