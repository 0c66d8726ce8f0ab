#pragma once

#include "tools/assetgen/Fonts.h"

#include <QImage>

// The page on the least-squares method, 2323 x 1939, 8-bit gray, looking like a
// clean scan. The window squeezes it into 424 x 505, so the type is large.
QImage MakeTheoryPage(const TAssetFonts& Fonts);
