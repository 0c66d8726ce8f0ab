/*
 * Loads Qt's own Czech texts into the application and can tell whether a given text is translated.
 */
#include "app/shared/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& App) {
    auto* translator = new QTranslator(&App);
    if (!translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

bool QtTranslates(const char* Context, const char* Source) {
    // An untranslated text comes back unchanged, so a translation identical to its source also
    // counts as none.
    return QCoreApplication::translate(Context, Source) != QLatin1String(Source);
}
