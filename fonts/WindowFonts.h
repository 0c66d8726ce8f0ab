#pragma once
// The window's face, Tahoma, in one place for the window, the chart, the tests and the benchmarks.
//
// Wine's Tahoma (fonts-wine) lives in wine's own folder, which fontconfig does not search, so it is
// registered here from its files, with the line metrics mended in memory (see RepairedFace).

#include <QByteArray>
#include <QFont>

// Tahoma of the given character height in pixels, registered on first use in each application.
// Falls back quietly to the platform's face when wine's Tahoma is not installed.
QFont WindowFont(int PixelSize, bool Bold = false);

// The font file as it is registered. Its bitmaps for 8 to 16 pixels carry line metrics of their own
// that make the 11-pixel line 10 pixels high, and the face asks for typographic metrics that do the
// same for its outlines; both are set to the ascent and descent a Windows toolkit takes (11 + 2 for
// 11 pixels). The bitmaps of "ř", "ů" and a few more Czech letters are mended by those of their base
// letters, so that they keep apart from the next letter and from their accents. Returns the data
// unchanged when it is not a TrueType font it can read.
QByteArray RepairedFace(const QByteArray& Sfnt);
