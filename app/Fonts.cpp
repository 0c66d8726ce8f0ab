#include "Fonts.h"

#include <QFontDatabase>

void LoadWindowFonts() {
    static const bool loaded = [] {
        for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return true;
    }();
    (void)loaded;
}

QFont WindowFont(int PixelSize, bool Bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(PixelSize);
    font.setBold(Bold);
    // The small sizes have bitmaps in the font; the larger bold outlines lose their weight when
    // rendered unantialiased, so the headings are smoothed.
    if (PixelSize <= 11)
        font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
