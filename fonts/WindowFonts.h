#pragma once
// The window's face in one place for the window, the chart, the tests and the benchmarks:
// "Regrese Tahoma", wine's Tahoma with its Czech letters drawn anew and the line metrics of a
// Windows toolkit, made by the build (tools/font) and installed in share/regrese/fonts.

#include <QFont>
#include <QString>

// The face's family, a name of its own, so that no other Tahoma on the machine stands in for it.
inline constexpr char WindowFontFamily[] = "Regrese Tahoma";

// The face of the given character height in pixels, registered on first use in each application.
// Falls back quietly to the platform's face when the font files cannot be found.
QFont WindowFont(int PixelSize, bool Bold = false);

// Begins reading the system's font configuration on a thread of its own; called before the
// application object exists, so that the reading overlaps Qt's connection to the display. The
// first WindowFont() waits for it. Nothing happens where Qt draws without fontconfig.
void PrepareWindowFonts();

// The folder the face is registered from: share/regrese/fonts beside the installed program (on
// Windows its fonts folder), else the build tree's.
QString WindowFontFolder();

// The folder of the chart's Liberation Sans: fonts-liberation's on Linux; on Windows, which has
// no such font, the window face's folder, where the build puts it beside the face.
QString ChartFontFolder();
