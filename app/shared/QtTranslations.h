#pragma once
// Qt's own texts in Czech: the file dialog, the fields' and the memo's context menus and the
// standard buttons. The program's own texts are Czech whatever the locale, so Qt's are too.

class QCoreApplication;
class QString;

// Installs Qt's Czech translations (qtbase_cs.qm of qt6-translations-l10n) into App. False when
// they are not installed; Qt then stays in English.
bool InstallQtTranslations(QCoreApplication& App);

// Whether Qt has a Czech text for Source in Context; where it has not, the program gives its own.
bool QtTranslates(const char* Context, const char* Source);
