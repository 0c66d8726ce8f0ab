#pragma once
// The window's fonts. Tahoma comes from wine's fonts folder, which fontconfig does not search.

#include <QFont>

// Registers Tahoma regular and bold once; quietly does nothing when they are not installed.
void LoadWindowFonts();

// Tahoma of the given character height in pixels, with full hinting; up to 11 pixels drawn
// unantialiased, which uses the font's own crisp bitmaps.
QFont WindowFont(int PixelSize, bool Bold = false);
