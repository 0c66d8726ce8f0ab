#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encoders with every byte under our control, so a second run of the generator
// writes files identical to the first.
namespace AssetFiles {

// 8-bit palettized BMP with the full 256-entry palette of the image (Format_Indexed8).
QByteArray EncodeBmp8(const QImage& Image);
// 24-bit BMP of an opaque image.
QByteArray EncodeBmp24(const QImage& Image);
// 32-bit RGBA PNG without time or text chunks.
QByteArray EncodePng32(const QImage& Image);
// Grayscale ICC profile (D50 white, gamma 2.2) with a fixed creation date.
QByteArray MakeGrayProfile();
// Baseline JPEG, one 8-bit component, JFIF 1.01 at Dpi dots per inch, with the ICC profile.
QByteArray EncodeGrayJpeg(const QImage& Gray, int Quality, int Dpi, const QByteArray& IccProfile);

// Writes Data to Path, replacing the file; throws std::runtime_error on failure.
void WriteFile(const QString& Path, const QByteArray& Data);

} // namespace AssetFiles
