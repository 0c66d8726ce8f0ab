#pragma once
// The pictures the window carries, from the program's resources.

#include <QIcon>
#include <QImage>

// Decodes a JPEG with libjpeg, reduced in the DCT domain to the smallest scale n/8 that still
// covers MinWidth × MinHeight (the control it is stretched into). Throws std::runtime_error.
QImage DecodeJpeg(const QByteArray& Bytes, int MinWidth, int MinHeight);

// Registers the resources the pictures are read from, once however many windows are built; any
// thread may ask.
void InitResources();

// Theory picture for a control of the given size.
QImage TheoryPicture(int Width, int Height);
QImage IllustrationPicture();
// A bitmap-button glyph: the colour of its bottom-left pixel is transparent.
QImage GlyphImage(const QString& Resource);

// The pictures the window shows from its first frame, decoded; any thread may decode them.
struct TWindowPictures {
    QImage Illustration;
    QImage ArrowUp;
    QImage ArrowDown;
    QImage Icon16;
    QImage Icon32;
};
TWindowPictures DecodeWindowPictures();

// Begins decoding the window's pictures on a thread of its own, once the application object
// exists (the decoders look in its plugin folders), so that the window finds them ready.
void PrepareWindowPictures();
// The pictures PrepareWindowPictures() began, or, without it, decoded now; one preparation
// serves one window.
TWindowPictures WindowPictures();

QIcon GlyphIcon(const QImage& Glyph);
QIcon WindowIcon(const TWindowPictures& Pictures);
