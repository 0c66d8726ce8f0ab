#include "tools/assetgen/ImageFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>
#include <lcms2.h>

namespace AssetFiles {
namespace {

void PutU16(QByteArray& Out, quint32 V) {
    Out.append(char(V & 0xff));
    Out.append(char((V >> 8) & 0xff));
}

void PutU32(QByteArray& Out, quint32 V) {
    PutU16(Out, V & 0xffff);
    PutU16(Out, V >> 16);
}

// File header and BITMAPINFOHEADER; rows are stored bottom-up, each padded to 4 bytes.
QByteArray BmpHeaders(int Width, int Height, int BitCount, int PaletteEntries) {
    const quint32 stride = quint32((Width * BitCount / 8 + 3) & ~3);
    const quint32 offset = 14 + 40 + 4 * quint32(PaletteEntries);
    const quint32 imageSize = stride * quint32(Height);
    QByteArray out;
    out.append("BM");
    PutU32(out, offset + imageSize);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, quint32(Width));
    PutU32(out, quint32(Height));
    PutU16(out, 1);
    PutU16(out, quint32(BitCount));
    PutU32(out, 0); // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, 3780); // 96 dots per inch
    PutU32(out, 3780);
    PutU32(out, quint32(PaletteEntries));
    PutU32(out, 0);
    return out;
}

void PadRow(QByteArray& Out, int Bytes) {
    while (Bytes % 4 != 0) {
        Out.append('\0');
        ++Bytes;
    }
}

} // namespace

QByteArray EncodeBmp8(const QImage& Image) {
    if (Image.format() != QImage::Format_Indexed8 || Image.colorCount() != 256)
        throw std::runtime_error("an 8-bit BMP needs an indexed image with 256 colours");
    QByteArray out = BmpHeaders(Image.width(), Image.height(), 8, 256);
    for (QRgb c : Image.colorTable()) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = Image.height() - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(Image.constScanLine(y)), Image.width());
        PadRow(out, Image.width());
    }
    return out;
}

QByteArray EncodeBmp24(const QImage& Image) {
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    QByteArray out = BmpHeaders(rgb.width(), rgb.height(), 24, 0);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        PadRow(out, rgb.width() * 3);
    }
    return out;
}

QByteArray EncodePng32(const QImage& Image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // ARGB32 keeps the alpha channel in the file even where every pixel is opaque.
    if (!writer.write(Image.convertToFormat(QImage::Format_ARGB32)))
        throw std::runtime_error("PNG encoding failed: " + writer.errorString().toStdString());
    return out;
}

QByteArray MakeGrayProfile() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    // The profile holds its own copy of the curve, so this one can go before the result is
    // checked.
    cmsFreeToneCurve(gamma);
    if (profile == nullptr)
        throw std::runtime_error("lcms2 could not create the gray profile");
    // Comes before the description is written, because lcms2 chooses that tag's type by the
    // profile version.
    cmsSetProfileVersion(profile, 2.1);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Gray D50 gamma 2.2");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);

    cmsUInt32Number size = 0;
    // With no buffer the call only reports the size needed; the second call fills the array.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray out(int(size), '\0');
    // The result is kept so that the profile is closed before a failure throws.
    const bool saved = cmsSaveProfileToMem(profile, out.data(), &size);
    cmsCloseProfile(profile);
    if (!saved)
        throw std::runtime_error("lcms2 could not save the gray profile");

    // lcms2 stamps the header with the current time (bytes 24..35, six big-endian
    // 16-bit fields); a fixed date keeps the generated files reproducible.
    const quint16 date[6] = {2024, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        // High byte first: 2024 is 0x07E8, so bytes 24 and 25 become 07 and E8.
        out[24 + 2 * i] = char(date[i] >> 8);
        out[25 + 2 * i] = char(date[i] & 0xff);
    }
    return out;
}

QByteArray EncodeGrayJpeg(const QImage& Gray, int Quality, int Dpi, const QByteArray& IccProfile) {
    if (Gray.format() != QImage::Format_Grayscale8)
        throw std::runtime_error("the JPEG encoder takes 8-bit grayscale images");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(Gray.width());
    cinfo.image_height = JDIMENSION(Gray.height());
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, Quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = UINT16(Dpi);
    cinfo.Y_density = UINT16(Dpi);
    // Optimised Huffman tables keep the frame baseline (SOF0) and make the file smaller.
    cinfo.optimize_coding = TRUE;

    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(IccProfile.constData()),
                           unsigned(IccProfile.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(Gray.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

void WriteFile(const QString& Path, const QByteArray& Data) {
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Data) != Data.size())
        throw std::runtime_error("cannot write " + Path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace AssetFiles
