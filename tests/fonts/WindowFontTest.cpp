// The window's face as the build makes it: each Czech letter, in every size and weight the window
// draws from bitmaps, keeps a blank column before the next letter, stands apart from its accent,
// keeps its accent within the line, and is its base letter below the accent.
#include "fonts/WindowFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using TInk = std::set<std::pair<int, int>>; // (x right of the origin, y above the baseline, 0 = first row)

class TWindowFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "font_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
    void SetUp() override {
        WindowFont(11);
        if (!QFontDatabase::families().contains(QString::fromLatin1(WindowFontFamily)))
            GTEST_FAIL() << "the window's face is not registered from " << WindowFontFolder().toStdString();
    }
};

// The face as the window draws its small sizes: unsmoothed and fully hinted, from the bitmaps.
QFont BitmapFace(int PixelSize, bool Bold) {
    QFont font = WindowFont(PixelSize, Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

TInk Ink(const QFont& Font, const QString& Text) {
    constexpr int OriginX = 16, Baseline = 40;
    QImage image(64, 56, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(Font);
        painter.setPen(Qt::black);
        painter.drawText(OriginX, Baseline, Text);
    }
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink.insert({x - OriginX, Baseline - 1 - y});
    return ink;
}

// The 8-connected parts of the ink.
std::vector<TInk> Parts(const TInk& Ink) {
    std::vector<TInk> parts;
    TInk left = Ink;
    while (!left.empty()) {
        TInk part;
        std::vector<std::pair<int, int>> stack{*left.begin()};
        left.erase(left.begin());
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            part.insert({x, y});
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (left.erase({x + dx, y + dy}) > 0)
                        stack.push_back({x + dx, y + dy});
        }
        parts.push_back(part);
    }
    return parts;
}

struct Case {
    const char16_t* Letter;
    const char16_t* Base; // the letter without its accent
    bool SameBody;        // below the accent, the letter is its base letter pixel for pixel
};

const Case Letters[] = {
    {u"á", u"a", true},  {u"č", u"c", true},  {u"ď", u"d", true},  {u"é", u"e", true},  {u"ě", u"e", true},
    {u"í", u"ı", false}, {u"ň", u"n", true},  {u"ó", u"o", true},  {u"ř", u"r", true},  {u"š", u"s", true},
    {u"ť", u"t", true},  {u"ú", u"u", true},  {u"ů", u"u", true},  {u"ý", u"y", true},  {u"ž", u"z", true},
    {u"Á", u"A", false}, {u"Č", u"C", false}, {u"Ď", u"D", false}, {u"É", u"E", false}, {u"Ě", u"E", false},
    {u"Í", u"I", false}, {u"Ň", u"N", false}, {u"Ó", u"O", false}, {u"Ř", u"R", false}, {u"Š", u"S", false},
    {u"Ť", u"T", false}, {u"Ú", u"U", false}, {u"Ů", u"U", false}, {u"Ý", u"Y", false}, {u"Ž", u"Z", false},
};

// The sizes the window draws from bitmaps at any scale: the 11-pixel text and its bold labels, the
// 8-pixel face and, at twice the size, the 16-pixel one. The bold 8-pixel face has no bitmaps; the
// window draws only the "2" of "R²" in it.
struct StrikeCase {
    int PixelSize;
    bool Bold;
};
const StrikeCase Strikes[] = {{8, false}, {11, false}, {11, true}, {16, false}, {16, true}};

TEST_F(TWindowFontTest, CzechLettersStandApartFromNeighboursAndAccents) {
    for (const StrikeCase& s : Strikes) {
        SCOPED_TRACE(testing::Message() << s.PixelSize << (s.Bold ? " px bold" : " px"));
        const QFont face = BitmapFace(s.PixelSize, s.Bold);
        const QFontMetrics metrics(face);
        for (const Case& c : Letters) {
            const QString letter = QString::fromUtf16(c.Letter), base = QString::fromUtf16(c.Base);
            SCOPED_TRACE(letter.toStdString());
            const TInk ink = Ink(face, letter);
            ASSERT_FALSE(ink.empty());
            const auto [left, right] = std::minmax_element(ink.begin(), ink.end());
            // Nothing reaches into the blank column the letter before keeps, and the letter keeps its own.
            EXPECT_GE(left->first, 0);
            EXPECT_LE(right->first, metrics.horizontalAdvance(letter) - 2);
            // The accent is a part of its own, within the line's ascent.
            const std::vector<TInk> parts = Parts(ink), baseParts = Parts(Ink(face, base));
            EXPECT_EQ(parts.size(), baseParts.size() + 1);
            int top = 0;
            for (const auto& pixel : ink)
                top = std::max(top, pixel.second);
            EXPECT_LT(top, metrics.ascent());
            if (!c.SameBody || parts.size() != 2)
                continue;
            // The accent is the part that does not reach the letter's lowest row.
            const int bottom = std::min_element(ink.begin(), ink.end(), [](const auto& A, const auto& B) {
                                   return A.second < B.second;
                               })->second;
            const auto reaches = [bottom](const TInk& Part) {
                return std::any_of(Part.begin(), Part.end(),
                                   [bottom](const auto& P) { return P.second == bottom; });
            };
            const TInk& body = reaches(parts[0]) ? parts[0] : parts[1];
            EXPECT_EQ(body, Ink(face, base));
        }
    }
}

// "ů" and "Ů" take the widths of "u" and "U", so that a word does not widen where it has a ring.
TEST_F(TWindowFontTest, RingedLettersAreAsWideAsTheirBase) {
    for (const StrikeCase& s : Strikes) {
        SCOPED_TRACE(testing::Message() << s.PixelSize << (s.Bold ? " px bold" : " px"));
        const QFontMetrics metrics(BitmapFace(s.PixelSize, s.Bold));
        EXPECT_EQ(metrics.horizontalAdvance(u'ů'), metrics.horizontalAdvance(u'u'));
        EXPECT_EQ(metrics.horizontalAdvance(u'Ů'), metrics.horizontalAdvance(u'U'));
    }
}

// The face is registered under its own family from the folder the build made it in, and the window's
// sizes have the 13-pixel line of the Windows toolkit at 11 pixels.
TEST_F(TWindowFontTest, RegisteredUnderItsOwnFamily) {
    const QFont face = WindowFont(11);
    EXPECT_EQ(QFontInfo(face).family(), QString::fromLatin1(WindowFontFamily));
    EXPECT_EQ(QFontInfo(WindowFont(16, true)).family(), QString::fromLatin1(WindowFontFamily));
    EXPECT_TRUE(QFontInfo(WindowFont(16, true)).bold());
    EXPECT_EQ(QFontMetrics(face).lineSpacing(), 13);
}

} // namespace
