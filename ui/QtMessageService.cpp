#include "ui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kerna::ui {
namespace {

QMessageBox::Icon IconOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::Error:
            return QMessageBox::Critical;
        case MsgKind::Warning:
            return QMessageBox::Warning;
        case MsgKind::Information:
            return QMessageBox::Information;
        case MsgKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    MsgResult result;
    const char* text;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> ButtonsOf(MsgButtons buttons) {
    const ButtonSpec ok{MsgResult::Ok, "OK", QMessageBox::AcceptRole};
    const ButtonSpec cancel{MsgResult::Cancel, "キャンセル", QMessageBox::RejectRole};
    const ButtonSpec yes{MsgResult::Yes, "はい(&Y)", QMessageBox::YesRole};
    const ButtonSpec no{MsgResult::No, "いいえ(&N)", QMessageBox::NoRole};
    switch (buttons) {
        case MsgButtons::Ok:
            return {ok};
        case MsgButtons::OkCancel:
            return {ok, cancel};
        case MsgButtons::YesNo:
            return {yes, no};
        case MsgButtons::YesNoCancel:
            return {yes, no, cancel};
        case MsgButtons::Yes:
            return {yes};
    }
    return {ok};
}

}  // namespace

MsgResult QtMessageService::Show(MsgKind kind, const std::string& title, const std::string& text,
                                 MsgButtons buttons) {
    QString body = QString::fromStdString(text);
    body.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(IconOf(kind), QString::fromStdString(title), body, QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, MsgResult>> added;
    for (const ButtonSpec& spec : ButtonsOf(buttons)) {
        added.emplace_back(box.addButton(QString::fromUtf8(spec.text), spec.role), spec.result);
    }
    box.setEscapeButton(added.back().first);
    box.exec();
    for (const auto& [button, result] : added) {
        if (box.clickedButton() == button) return result;
    }
    return added.back().second;
}

}  // namespace kerna::ui
