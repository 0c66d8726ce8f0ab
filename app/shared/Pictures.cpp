#include "app/shared/Pictures.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <csetjmp>
#include <cstdio>
#include <future>
#include <stdexcept>
#include <system_error>

#include <jpeglib.h>

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg would exit the process on a fault; jump back out of the C code instead.
[[noreturn]] void JpegErrorExit(j_common_ptr Info) {
    auto* error = reinterpret_cast<TJpegError*>(Info->err);
    (*Info->err->format_message)(Info, error->Message);
    std::longjmp(error->Jump, 1);
}

void JpegSilence(j_common_ptr, int) {}

// Kept free of C++ objects with destructors, since longjmp skips them.
bool DecodeInto(const QByteArray& Bytes, int MinWidth, int MinHeight, QImage& Out, TJpegError& Error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&Error.Manager);
    Error.Manager.error_exit = JpegErrorExit;
    Error.Manager.emit_message = JpegSilence;
    if (setjmp(Error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(Bytes.constData()),
                 static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool gray = info.num_components == 1;
    info.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // The smallest DCT scale n/8 that still covers the control; failing that, full size.
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= MinWidth &&
            static_cast<int>(info.output_height) >= MinHeight)
            break;
    }
    jpeg_start_decompress(&info);
    Out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = Out.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

QByteArray ReadResource(const QString& Name) {
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Missing picture " + Name.toStdString());
    return file.readAll();
}

// Reads a picture in the format named. Left to find the format out, Qt would load every image
// plugin to ask it, which costs start-up several milliseconds.
QImage ReadPicture(const QString& Resource, const char* Format) {
    QImageReader reader(Resource, Format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The window's pictures while a thread decodes them, until the window takes them.
std::future<TWindowPictures> PreparedPictures;

} // namespace

// A static library's resources must be registered; outside any namespace, as Qt's macro asks.
void InitResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)registered;
}

QImage DecodeJpeg(const QByteArray& Bytes, int MinWidth, int MinHeight) {
    QImage image;
    TJpegError error{};
    if (!DecodeInto(Bytes, MinWidth, MinHeight, image, error))
        throw std::runtime_error(std::string("JPEG: ") + error.Message);
    return image;
}

QImage TheoryPicture(int Width, int Height) {
    return DecodeJpeg(ReadResource(QStringLiteral(":/assets/theory.jpg")), Width, Height);
}

QImage IllustrationPicture() {
    return ReadPicture(QStringLiteral(":/assets/illustration.bmp"), "bmp");
}

QImage GlyphImage(const QString& Resource) {
    QImage glyph = ReadPicture(Resource, "bmp").convertToFormat(QImage::Format_ARGB32);
    if (glyph.isNull())
        return {};
    const QRgb ground = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == ground)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return glyph;
}

TWindowPictures DecodeWindowPictures() {
    InitResources();
    return {IllustrationPicture(), GlyphImage(QStringLiteral(":/assets/arrow-up.bmp")),
            GlyphImage(QStringLiteral(":/assets/arrow-down.bmp")),
            ReadPicture(QStringLiteral(":/assets/icon-16.png"), "png"),
            ReadPicture(QStringLiteral(":/assets/icon-32.png"), "png")};
}

void PrepareWindowPictures() {
    if (PreparedPictures.valid())
        return;
    try {
        PreparedPictures = std::async(std::launch::async, DecodeWindowPictures);
    } catch (const std::system_error&) {
        // No thread to spare: the window decodes them itself.
    }
}

TWindowPictures WindowPictures() {
    return PreparedPictures.valid() ? PreparedPictures.get() : DecodeWindowPictures();
}

QIcon GlyphIcon(const QImage& Glyph) {
    return Glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Glyph));
}

QIcon WindowIcon(const TWindowPictures& Pictures) {
    QIcon icon;
    for (const QImage& picture : {Pictures.Icon16, Pictures.Icon32})
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}
