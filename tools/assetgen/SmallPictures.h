#pragma once

#include "tools/assetgen/Fonts.h"

#include <QByteArray>
#include <QImage>

// The arrow glyph of the "Nahoru" button: 16 x 16, indexed, olive ground.
QImage MakeArrowUpGlyph();
// The same arrow flipped for "Dolu".
QImage MakeArrowDownGlyph();

// The window icon "LR" on a wavy yellow banner over blue, Size x Size, opaque.
QImage MakeIcon(int Size, const TAssetFonts& Fonts);
// The same design as a scalable SVG document (letters as outlines).
QByteArray MakeIconSvg(const TAssetFonts& Fonts);

// The 140 x 140 illustration of a regression line beside the chart.
QImage MakeIllustration(const TAssetFonts& Fonts);
