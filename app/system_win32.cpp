// The Windows program starts itself where the Linux launcher would start it:
// the shipped content lies in data\ beside the program, in the installed
// and the portable folder alike.
#include "app/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "appkit/appkit.h"
#include "appkit/workfolder.h"

bool EnterWorkingFolder() {
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const appkit::WorkingFolder chosen = appkit::chooseWorkingFolder(shipped);
    QString error = chosen.error;
    if (error.isEmpty() && !QDir::setCurrent(chosen.path))
        error = QStringLiteral("Не удалось перейти в папку «%1».").arg(QDir::toNativeSeparators(chosen.path));
    if (error.isEmpty()) return true;
    std::fprintf(stderr, "logic-tutor: %s\n", error.toUtf8().constData());
    // Offscreen, a box would wait for a click nobody can give.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) appkit::showErrorBox(error);
    return false;
}

// The regional settings of a lab's computers vary (Wine's default gives
// 12/30/2026); the teacher's log reads as on a Russian system, dd.MM.yyyy.
QLocale LogDateLocale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
