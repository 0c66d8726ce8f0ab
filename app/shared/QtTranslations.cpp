#include "app/shared/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace {

// Qt's own translations: Debian's qt6-translations-l10n on Linux; on Windows the translations
// folder beside the program, else the build tree's copy.
QString TranslationsFolder() {
#ifdef _WIN32
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    return QFileInfo::exists(beside) ? beside : QStringLiteral(REGRESE_TRANSLATIONS_BUILD_DIR);
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

bool InstallQtTranslations(QCoreApplication& App) {
    auto* translator = new QTranslator(&App);
    if (!translator->load(QStringLiteral("qtbase_cs"), TranslationsFolder()) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

bool QtTranslates(const char* Context, const char* Source) {
    return QCoreApplication::translate(Context, Source) != QLatin1String(Source);
}
