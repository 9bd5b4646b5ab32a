#include "shell/TerminalMessages.h"

#include <cstdio>

namespace kerna {
namespace {

const char* KindLabel(MsgKind kind) {
    switch (kind) {
        case MsgKind::Error:
            return "エラー";
        case MsgKind::Warning:
            return "警告";
        case MsgKind::Information:
            return "情報";
        case MsgKind::Confirmation:
            return "確認";
    }
    // Reached only for a value outside the enumerators; the box is then still printed, with "[]"
    // as its label.
    return "";
}

const char* AnswerLabel(MsgResult answer) {
    switch (answer) {
        case MsgResult::Ok:
            return "OK";
        case MsgResult::Cancel:
            return "キャンセル";
        case MsgResult::Yes:
            return "はい";
        case MsgResult::No:
            return "いいえ";
    }
    return "";
}

// The system's texts break lines with "\r"; a terminal wants "\n", and no trailing blank lines.
std::string TerminalText(const std::string& text) {
    std::string lines = text;
    for (char& c : lines) {
        if (c == '\r') c = '\n';
    }
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return lines;
}

// Ok and Yes offer a single button, so there is no decision to print for them.
bool IsQuestion(MsgButtons buttons) {
    return buttons != MsgButtons::Ok && buttons != MsgButtons::Yes;
}

}  // namespace

MsgResult TerminalMessageService::Show(MsgKind kind, const std::string&, const std::string& text,
                                       MsgButtons buttons) {
    const MsgResult answer = CautiousAnswer(buttons);
    std::string out = std::string("[") + KindLabel(kind) + "] " + TerminalText(text);
    // A YesNo confirmation prints as "[確認] text" with "→ いいえ" on the next line, so the output
    // shows which way the program went on.
    if (IsQuestion(buttons)) out += std::string("\n→ ") + AnswerLabel(answer);
    std::fprintf(stderr, "%s\n", out.c_str());
    std::fflush(stderr);
    return answer;
}

void ShowProgressLine(const std::string& text) {
    // The text is an argument and not the format, so percent signs in it print as they are.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace kerna
