#pragma once
// What the chart suites share: a GUI application for text drawing, the window's font, a white
// surface the size of the chart control, and pixel expectations.

#include "chart/Canvas.h"
#include "fonts/WindowFonts.h"

#include <QFontDatabase>

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

inline constexpr int SurfaceWidth = 342;
inline constexpr int SurfaceHeight = 184;

inline const QRgb White = qRgb(255, 255, 255);
inline const QRgb Black = qRgb(0, 0, 0);
inline const QRgb Green = qRgb(0, 128, 0);
inline const QRgb Red = qRgb(255, 0, 0);
inline const QRgb Blue = qRgb(0, 0, 255);

// The application outlives every test and is deleted after the last one, as main() would do; the
// font database lets go of what it holds only then.
class TApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override { delete QGuiApplication::instance(); }
};

[[maybe_unused]] inline ::testing::Environment* const ApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// Text needs a GUI application and the window's face, registered where the window registers it.
// Without the face the default one is used.
inline void PrepareTextDrawing() {
    static int argc = 1;
    static char name[] = "chart_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv);
        WindowFont(11);
    }
}

inline bool TahomaAvailable() {
    PrepareTextDrawing();
    return QFontDatabase::families().contains(QString::fromLatin1(WindowFontFamily));
}

inline QImage WhiteSurface(int Width = SurfaceWidth, int Height = SurfaceHeight) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

struct PixelCase {
    int X, Y;
    QRgb Color;
    const char* Why;
};

inline std::string ColorName(QRgb Rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(Rgb), qGreen(Rgb), qBlue(Rgb));
    return text;
}

inline void ExpectPixels(const QImage& Image, const std::vector<PixelCase>& Cases) {
    for (const PixelCase& c : Cases) {
        SCOPED_TRACE(c.Why);
        ASSERT_TRUE(Image.rect().contains(c.X, c.Y)) << c.X << "," << c.Y;
        EXPECT_EQ(ColorName(Image.pixel(c.X, c.Y) | 0xff000000u), ColorName(c.Color))
            << "at (" << c.X << ", " << c.Y << ")";
    }
}

inline int CountColor(const QImage& Image, QRgb Color) {
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            count += (Image.pixel(x, y) | 0xff000000u) == Color;
    return count;
}

// Compares an image with a picture drawn in characters, one string per row starting at (Left, Top);
// each character names the colour expected there.
inline void ExpectPicture(const QImage& Image, int Left, int Top, const std::vector<std::string>& Rows) {
    for (std::size_t r = 0; r < Rows.size(); ++r) {
        std::string actual;
        for (std::size_t c = 0; c < Rows[r].size(); ++c) {
            const QRgb rgb = Image.pixel(Left + static_cast<int>(c), Top + static_cast<int>(r)) | 0xff000000u;
            actual += rgb == White   ? '.'
                      : rgb == Black ? '#'
                      : rgb == Green ? 'g'
                      : rgb == Red   ? 'r'
                      : rgb == Blue  ? 'b'
                                     : '?';
        }
        EXPECT_EQ(actual, Rows[r]) << "row " << Top + static_cast<int>(r);
    }
}
