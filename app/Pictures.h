#pragma once
// The pictures the window carries, from the program's resources.

#include <QIcon>
#include <QImage>

// Decodes a JPEG with libjpeg, reduced in the DCT domain to the smallest scale n/8 that still
// covers MinWidth × MinHeight (the control it is stretched into). Throws std::runtime_error.
QImage DecodeJpeg(const QByteArray& Bytes, int MinWidth, int MinHeight);

// Theory picture for a control of the given size.
QImage TheoryPicture(int Width, int Height);
QImage IllustrationPicture();
// A bitmap-button glyph: the colour of its bottom-left pixel is transparent.
QIcon GlyphIcon(const QString& Resource);
QIcon WindowIcon();
