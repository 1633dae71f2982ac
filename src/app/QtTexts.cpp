/*
 * Loads the French catalogue from Qt's own translations folder, then installs it, giving up if
 * either step fails.
 */
#include "app/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tintaro {

QTranslator* UseFrenchQtTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deleting also detaches it from app, which would otherwise hold it until destroyed.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace tintaro
