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

void SavePreview(const QString& dir, const QString& name, const QImage& image, int zoom) {
    const QImage shown = image.convertToFormat(QImage::Format_RGB32)
                             .scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    shown.save(dir + '/' + name);
}

int Run(const QString& assets, const QString& preview) {
    using namespace AssetFiles;
    const TAssetFonts fonts = LoadAssetFonts();

    const QImage up = MakeArrowUpGlyph();
    const QImage down = MakeArrowDownGlyph();
    WriteFile(assets + "/arrow-up.bmp", EncodeBmp8(up));
    WriteFile(assets + "/arrow-down.bmp", EncodeBmp8(down));

    const QImage icon16 = MakeIcon(16, fonts);
    const QImage icon32 = MakeIcon(32, fonts);
    const QImage icon128 = MakeIcon(128, fonts);
    WriteFile(assets + "/icon-16.png", EncodePng32(icon16));
    WriteFile(assets + "/icon-32.png", EncodePng32(icon32));
    WriteFile(assets + "/icon-128.png", EncodePng32(icon128));
    WriteFile(assets + "/icon.svg", MakeIconSvg(fonts));

    const QImage illustration = MakeIllustration(fonts);
    WriteFile(assets + "/illustration.bmp", EncodeBmp24(illustration));

    const QImage theory = MakeTheoryPage(fonts);
    const QByteArray jpeg = EncodeGrayJpeg(theory, 85, 360, MakeGrayProfile());
    WriteFile(assets + "/theory.jpg", jpeg);

    if (!preview.isEmpty()) {
        QDir().mkpath(preview);
        SavePreview(preview, "arrow-up-x16.png", up, 16);
        SavePreview(preview, "arrow-down-x16.png", down, 16);
        SavePreview(preview, "icon-16-x16.png", icon16, 16);
        SavePreview(preview, "icon-32-x8.png", icon32, 8);
        SavePreview(preview, "icon-128.png", icon128, 1);
        SavePreview(preview, "illustration-x4.png", illustration, 4);
        // As the window shows it: decoded from the file and squeezed into the memo's place.
        const QImage decoded = QImage::fromData(jpeg, "JPG");
        decoded.scaled(424, 505, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(preview + "/theory-424x505.png");
        decoded.scaled(decoded.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(preview + "/theory-third.png");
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
