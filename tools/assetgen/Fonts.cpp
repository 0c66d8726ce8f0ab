#include "tools/assetgen/Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

namespace {

QString AddFontFile(const QString& Path) {
    const int id = QFontDatabase::addApplicationFont(Path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        throw std::runtime_error("missing font file " + Path.toStdString() + " (Debian fonts-liberation)");
    return families.first();
}

} // namespace

void UseOnlyAssetFonts() {
    qputenv("FONTCONFIG_FILE", REGRESE_ASSETGEN_FONTS_CONF);
    qunsetenv("FONTCONFIG_PATH");
    qunsetenv("FONTCONFIG_SYSROOT");
}

TAssetFonts LoadAssetFonts() {
    const QString dir = QStringLiteral("/usr/share/fonts/truetype/liberation/");
    TAssetFonts fonts;
    fonts.Serif = AddFontFile(dir + "LiberationSerif-Regular.ttf");
    // The returned name is dropped because italic and bold join the family already stored;
    // PixelFont reaches them through its flags.
    AddFontFile(dir + "LiberationSerif-Italic.ttf");
    AddFontFile(dir + "LiberationSerif-Bold.ttf");
    fonts.Sans = AddFontFile(dir + "LiberationSans-Regular.ttf");
    AddFontFile(dir + "LiberationSans-Bold.ttf");
    return fonts;
}

QFont PixelFont(const QString& Family, double PixelSize, bool Bold, bool Italic) {
    QFont font(Family);
    font.setPixelSize(qRound(PixelSize));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
