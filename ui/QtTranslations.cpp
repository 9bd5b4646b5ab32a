#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kerna::ui {
namespace {

// The file dialog's kinds of entries ("Folder", "Drive") moved to a context of their own in
// Qt 6; the catalogue still has them under the file dialog's.
class MovedTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        const QString moved = QCoreApplication::translate("QFileDialog", source, disambiguation, n);
        return moved == QLatin1String(source) ? QString() : moved;
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallQtTranslations() {
    // Dates, sizes and file types in the toolkit's dialogs as a Japanese desktop shows them,
    // whatever the environment's language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Owned by the application, so they stay installed for the rest of the run.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(), "qtbase", "_", folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(new MovedTexts(QCoreApplication::instance()));
    return QCoreApplication::installTranslator(translator);
}

}  // namespace kerna::ui
