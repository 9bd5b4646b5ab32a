#include "selection/dialogs/DataDialogLook.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPalette>

#include "common/AppEnvironment.h"
#include "db/OperatorSettings.h"
#include "ui/TColor.h"

namespace kerna {
namespace {

constexpr int kBold = 1;
constexpr int kItalic = 2;
// Rows alternate on a shade of the edition's background.
constexpr int kAlternateShade = 106;

void ApplyListColours(QAbstractItemView& list, const AppEnvironment& env) {
    const QColor back = ui::ToQColor(env.ListBackColor);
    const QColor text = ui::ToQColor(env.ListFontColor);
    QPalette palette = list.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::AlternateBase, back.darker(kAlternateShade));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Highlight, ui::ToQColor(env.ListSelectColor));
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    list.setPalette(palette);
}

}  // namespace

QFont OperatorFont(const QFont& base, const db::OperatorSettings& operatorSettings) {
    const QString name = QString::fromStdString(operatorSettings.FONTNAME);
    if (name.isEmpty() || QFontDatabase::families().indexOf(name) <= 0) return base;
    QFont font = base;
    font.setFamilies({name});
    if (operatorSettings.FONTSIZE > 0) font.setPointSize(operatorSettings.FONTSIZE);
    font.setBold((operatorSettings.FONTSTYLE & kBold) != 0);
    font.setItalic((operatorSettings.FONTSTYLE & kItalic) != 0);
    return font;
}

void ApplyDataDialogLook(QWidget& dialog, std::initializer_list<QAbstractItemView*> lists) {
    dialog.setFont(OperatorFont(dialog.font(), db::OpeInfo()));
    const AppEnvironment& env = Env();
    if (!env.EditionListColours) return;
    for (QAbstractItemView* list : lists) ApplyListColours(*list, env);
}

}  // namespace kerna
