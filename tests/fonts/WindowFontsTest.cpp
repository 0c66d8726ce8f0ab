// The window's face: its mended Czech bitmaps, drawn as the window and the chart draw text.

#include "fonts/WindowFonts.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QRgb White = qRgb(255, 255, 255);

// The application outlives every test and is deleted after the last one, as main() would do; the
// font database lets go of what it holds only then.
class TApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override { delete QGuiApplication::instance(); }
};

[[maybe_unused]] ::testing::Environment* const ApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// Text needs a GUI application and the window's face, registered where the window registers it.
bool TahomaAvailable() {
    static int argc = 1;
    static char name[] = "fonts_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv);
        WindowFont(11);
    }
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"));
}

QImage WhiteSurface(int Width, int Height) {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

// A text drawn in the window's face, unsmoothed, as a Windows toolkit draws it.
QImage Drawn(const QString& Text, bool Bold) {
    QImage image = WhiteSurface(40, 24);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(WindowFont(11, Bold));
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(4, 16, Text);
    return image;
}

// Runs of inked columns (Columns) or rows of a text drawn in the window's face.
int InkRuns(const QString& Text, bool Bold, bool Columns) {
    const QImage image = Drawn(Text, Bold);
    const int lines = Columns ? image.width() : image.height(),
              across = Columns ? image.height() : image.width();
    int runs = 0;
    bool previous = false;
    for (int i = 0; i < lines; ++i) {
        bool ink = false;
        for (int k = 0; k < across && !ink; ++k)
            ink = image.pixel(Columns ? i : k, Columns ? k : i) != White;
        runs += ink && !previous ? 1 : 0;
        previous = ink;
    }
    return runs;
}

// The face's own bitmaps of "ř", "ů" and "Ů" are mended: "ři" must not read as "ň" (the arm of the "ř"
// running into the stem of the "i"), and the ring of "ů" must stand apart from its stems.
TEST(WindowFont, CzechLettersStandApart) {
    if (!TahomaAvailable())
        GTEST_SKIP() << "wine's Tahoma is not installed";
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        struct Case {
            const char16_t* Text;
            const char16_t* Like;
        } const pairs[] = {{u"ři", u"ri"}, {u"ří", u"ri"}, {u"ěi", u"ei"}};
        for (const Case& c : pairs) {
            SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
            EXPECT_EQ(InkRuns(QString::fromUtf16(c.Text), bold, true),
                      InkRuns(QString::fromUtf16(c.Like), bold, true));
        }
        EXPECT_EQ(InkRuns(QStringLiteral("u"), bold, false), 1);
        EXPECT_EQ(InkRuns(QStringLiteral("ů"), bold, false), 2);
    }
    // The capital's ring cannot take a blank row within the line's ascent, but it must not fill the top
    // of the U's stems: below the ring the letter is the U.
    const QImage ring = Drawn(QStringLiteral("Ů"), false), plain = Drawn(QStringLiteral("U"), false);
    int top = 0;
    while (top < plain.height() && plain.copy(0, top, plain.width(), 1) == WhiteSurface(plain.width(), 1))
        ++top;
    EXPECT_EQ(ring.copy(0, top, ring.width(), ring.height() - top),
              plain.copy(0, top, plain.width(), plain.height() - top));
}

} // namespace
