#include "platform/qt/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool InstallJapaneseQtTexts(QCoreApplication& app) {
    // One translator for the life of the program; the application keeps a
    // pointer to it, not a copy.
    static QTranslator translator;
    if (!translator.load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return app.installTranslator(&translator);
}

}  // namespace platform
