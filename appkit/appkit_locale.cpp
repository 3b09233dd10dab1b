// The program is Russian whatever the system's locale: Qt's own texts and
// the date it writes.
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "appkit/appkit.h"

namespace appkit {

bool installQtRussian() {
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // Where Qt keeps its translations, or beside the program in a bundle.
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        if (t->load(QStringLiteral("qtbase_ru"), dir) && QCoreApplication::installTranslator(t)) {
            translator = t;
            return true;
        }
    }
    delete t;
    return false;
}

QString logDate(const QLocale& system, const QDate& date) {
    if (system.language() == QLocale::Russian) return system.toString(date, QLocale::ShortFormat);
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace appkit
