#pragma once
// The window's fonts. Tahoma comes from wine's fonts folder, which fontconfig does not search.

#include <QFont>

class QLabel;

// Registers Tahoma regular and bold once; quietly does nothing when they are not installed.
void LoadWindowFonts();

// Tahoma of the given character height in pixels, with full hinting; up to 11 pixels drawn
// unantialiased, which uses the font's own crisp bitmaps.
QFont WindowFont(int PixelSize, bool Bold = false);

// Wine's Tahoma Bold has bold bitmaps only at the small sizes; its outlines are drawn at regular
// weight. A heading is therefore drawn twice, one pixel apart, which gives the bold stems back
// within the bold font's own advance widths.
void EmboldenHeading(QLabel* Heading);
