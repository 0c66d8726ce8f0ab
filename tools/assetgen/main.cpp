// Draws the pictures the program carries and writes them into the assets folder:
//   regrese-assetgen <assets dir> [<preview dir>]
// The preview folder receives enlarged copies of the small pictures and the theory
// page squeezed to the size the window shows it in, for looking at.
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/ImageFiles.h"
#include "tools/assetgen/SmallPictures.h"
#include "tools/assetgen/TheoryPage.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <exception>

namespace {

void SavePreview(const QString& Dir, const QString& Name, const QImage& Image, int Zoom) {
    const QImage shown = Image.convertToFormat(QImage::Format_RGB32)
                             .scaled(Image.size() * Zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    shown.save(Dir + '/' + Name);
}

int Run(const QString& Assets, const QString& Preview) {
    using namespace AssetFiles;
    const TAssetFonts fonts = LoadAssetFonts();

    const QImage up = MakeArrowUpGlyph();
    const QImage down = MakeArrowDownGlyph();
    WriteFile(Assets + "/arrow-up.bmp", EncodeBmp8(up));
    WriteFile(Assets + "/arrow-down.bmp", EncodeBmp8(down));

    const QImage icon16 = MakeIcon(16, fonts);
    const QImage icon32 = MakeIcon(32, fonts);
    const QImage icon128 = MakeIcon(128, fonts);
    WriteFile(Assets + "/icon-16.png", EncodePng32(icon16));
    WriteFile(Assets + "/icon-32.png", EncodePng32(icon32));
    WriteFile(Assets + "/icon-128.png", EncodePng32(icon128));
    WriteFile(Assets + "/icon.svg", MakeIconSvg(fonts));

    const QImage illustration = MakeIllustration(fonts);
    WriteFile(Assets + "/illustration.bmp", EncodeBmp24(illustration));

    const QImage theory = MakeTheoryPage(fonts);
    const QByteArray jpeg = EncodeGrayJpeg(theory, 85, 360, MakeGrayProfile());
    WriteFile(Assets + "/theory.jpg", jpeg);

    if (!Preview.isEmpty()) {
        QDir().mkpath(Preview);
        SavePreview(Preview, "arrow-up-x16.png", up, 16);
        SavePreview(Preview, "arrow-down-x16.png", down, 16);
        SavePreview(Preview, "icon-16-x16.png", icon16, 16);
        SavePreview(Preview, "icon-32-x8.png", icon32, 8);
        SavePreview(Preview, "icon-128.png", icon128, 1);
        SavePreview(Preview, "illustration-x4.png", illustration, 4);
        // As the window shows it: decoded from the file and squeezed into the memo's place.
        const QImage decoded = QImage::fromData(jpeg, "JPG");
        decoded.scaled(424, 505, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(Preview + "/theory-424x505.png");
        decoded.scaled(decoded.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(Preview + "/theory-third.png");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before the application starts fontconfig: the pictures come out the same whatever fonts the
    // machine has installed.
    UseOnlyAssetFonts();
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: regrese-assetgen <assets dir> [<preview dir>]\n");
        return 2;
    }
    try {
        return Run(QString::fromLocal8Bit(argv[1]), argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "regrese-assetgen: %s\n", e.what());
        return 1;
    }
}
