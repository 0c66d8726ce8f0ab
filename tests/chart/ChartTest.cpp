/*
 * Draws a series of charts on one in-memory surface and compares the results with pixels listed by
 * hand. Each entry of the table gives items, a fit and expectations; the loop copies the items
 * into a list, calls DrawChart and then checks pixels, texts, colour counts and the pen and brush
 * left behind. The test never clears the surface between cases, so anything an earlier chart
 * leaves shows up in a later one. Expected texts are drawn afresh on a second surface, which needs
 * the GUI application set up first. A second test covers the decimal separator in the label.
 */
#include "chart/Chart.h"

#include "tests/chart/Surface.h"

#include <QFontMetrics>

#include <algorithm>
#include <cfenv>
#include <memory>
#include <utility>

namespace {

// A fit as ComputeFit would leave it, reduced to what the chart reads.
TFitResult Fit(double MaxX, double MaxY, double Slope, double Intercept) {
    // Value-initialised, so the fields not set below hold no leftover values.
    TFitResult fit{};
    // The expected pixels put (x, y) at column 30 + 300 * x / MaxX and row 150 - 100 * y / MaxY:
    // with maxima 3 and 6, (1, 2) lands at (130, 117). Where a maximum is zero they fit a divisor
    // of 1, so x = -0.1 lands at column 0.
    fit.MaxX = MaxX;
    // Also the number in the label: 6 is expected as "max = 6".
    fit.MaxY = MaxY;
    fit.Slope = Slope;
    fit.Intercept = Intercept;
    return fit;
}

// One chart and what must be seen after it. The entries are initialised by position, so the order
// of the fields matters.
struct ChartCase {
    const char* Name;
    // May be empty: the fit is passed separately, and the last one is then still expected to be
    // drawn.
    std::vector<std::pair<double, double>> Items;
    TFitResult Fit;
    const char* Label;
    // The label starts at column 250. Its row is 35, or 135 in the cases where MaxY is zero.
    int LabelY;
    // Red is absent where MaxX is zero and where the line's end overflows: 2^1023 times a MaxX of
    // 4 is beyond a double, while 1e300 times 4 is not and gives a line. Blue is absent where MaxY
    // is zero.
    bool HasRed, HasBlue; // whether any fitted-line or dashed-line pixel survives
    // The exact count of 12 belongs to cases where one marker is in reach, so a stray one drawn
    // for a value like -1e300 would be caught. Empty lists expect 0.
    int GreenPixels;      // -1: some, not counted
    std::vector<PixelCase> Pixels;
};

// Drawn in this order on one surface, as the window does: each chart replaces the one before.
const ChartCase Cases[] = {
    {"worked example: (1, 2), (2, 4), (3, 6) with a = 2, b = 0",
     {{1, 2}, {2, 4}, {3, 6}},
     Fit(3, 6, 2, 0),
     "max = 6",
     35,
     true,
     true,
     -1,
     {
         {129, 118, Green, "marker at (130, 117), inside"},
         {132, 118, Black, "marker at (130, 117), outline"},
         {127, 114, White, "marker at (130, 117), corner of its box"},
         {130, 117, Red, "fitted line over the marker at (130, 117)"},
         {228, 81, Green, "marker at (230, 83), inside"},
         {229, 85, Black, "marker at (230, 83), bottom row"},
         {227, 80, White, "marker at (230, 83), corner of its box"},
         {331, 51, Green, "marker at (330, 50), inside"},
         {332, 49, Black, "marker at (330, 50), outline"},
         {327, 47, White, "marker at (330, 50), corner of its box"},
         {330, 50, Blue, "dash over the marker at (330, 50)"},
         {328, 51, Red, "fitted line over the marker at (330, 50)"},
         {33, 149, Red, "fitted line near the origin"},
         {180, 100, Red, "fitted line half way"},
         {30, 50, Black, "y axis over the dashed line"},
         {31, 50, Blue, "first dash"},
         {47, 50, Blue, "last pixel of the first dash"},
         {48, 50, White, "first gap"},
         {53, 50, White, "last pixel of the first gap"},
         {54, 50, Blue, "second dash"},
         {335, 50, Blue, "last dash"},
         {336, 50, White, "last gap"},
         {338, 50, White, "last gap, last pixel"},
         {339, 50, White, "end pixel of the dashed line left out"},
         {30, 48, Black, "top of the y axis"},
         {30, 47, White, "above the y axis"},
     }},
    {"ties go to the even pixel: (300, 100), (2.5, 0.5), (3.5, 1.5)",
     {{300, 100}, {2.5, 0.5}, {3.5, 1.5}},
     Fit(300, 100, 0x1.5555555555555p-2, 0),
     "max = 100",
     35,
     true,
     true,
     -1,
     {
         {30, 152, Black, "marker at (32, 150), bottom row, under the end of the y axis"},
         {33, 152, Black, "marker at (32, 150), bottom row"},
         {34, 152, White, "right of that bottom row"},
         {31, 151, Green, "marker at (32, 150), inside"},
         {34, 151, Black, "marker at (32, 150), right edge"},
         {32, 145, Black, "marker at (34, 148), top row, left end"},
         {35, 145, Black, "marker at (34, 148), top row, right end"},
         {31, 145, White, "left of that top row"},
         {36, 145, White, "right of that top row"},
         {35, 146, Green, "marker at (34, 148), inside"},
         {36, 146, Black, "marker at (34, 148), right edge"},
     }},
    {"largest X zero: (-0.1, 1), (0, 2)",
     {{-0.1, 1}, {0, 2}},
     Fit(0, 2, 10, 2),
     "max = 2",
     35,
     false,
     true,
     -1,
     {
         {0, 100, Green, "marker at (0, 100) over the frame"},
         {1, 100, Green, "marker at (0, 100), inside"},
         {2, 100, Black, "marker at (0, 100), right edge"},
         {3, 100, White, "right of the marker at (0, 100)"},
         {1, 97, Black, "marker at (0, 100), top row"},
         {2, 97, White, "marker at (0, 100), corner of its box"},
         {28, 49, Green, "marker at (30, 50), inside"},
         {31, 52, Black, "marker at (30, 50), bottom row"},
         {32, 52, White, "marker at (30, 50), corner of its box"},
         {30, 48, Black, "top of the y axis"},
     }},
    {"largest Y zero: (1, 0), (2, -1)",
     {{1, 0}, {2, -1}},
     Fit(2, 0, -1, 1),
     "max = 0",
     135,
     true,
     false,
     -1,
     {
         {30, 50, Red, "fitted line starts at b = 1"},
         {33, 52, Red, "fitted line"},
         {230, 183, Red, "fitted line over the bottom row of the frame"},
         {231, 183, Black, "frame where the line has left the surface"},
         {178, 147, Black, "marker at (180, 150), top row"},
         {177, 147, White, "marker at (180, 150), corner of its box"},
         {179, 152, Black, "marker at (180, 150), bottom row"},
         {179, 151, Green, "marker at (180, 150), inside, below the x axis"},
         {181, 148, Green, "marker at (180, 150), inside, above the x axis"},
         {30, 147, White, "above the stub of the y axis"},
         {30, 148, Black, "stub of the y axis"},
         {30, 49, White, "no y axis above the stub"},
     }},
    {"every Y negative: (1, -2), (2, -4)",
     {{1, -2}, {2, -4}},
     Fit(2, -2, -2, 0),
     "max = -2",
     35,
     true,
     true,
     -1,
     {
         {178, 48, Green, "marker at (180, 50), inside"},
         {178, 47, Black, "marker at (180, 50), top row"},
         {177, 47, White, "marker at (180, 50), corner of its box"},
         {177, 50, Blue, "dash over the marker at (180, 50)"},
         {255, 0, Red, "fitted line over the top row of the frame"},
         {256, 0, Black, "frame where the line has left the surface"},
         {30, 48, Black, "top of the y axis"},
         {30, 47, White, "above the y axis"},
     }},
    {"every X negative: (-1, 1), (-2, 2)",
     {{-1, 1}, {-2, 2}},
     Fit(-1, 2, -1, 0),
     "max = 2",
     35,
     true,
     true,
     -1,
     {
         {180, 125, Red, "fitted line half way"},
         {327, 101, Red, "fitted line over the marker at (330, 100)"},
         {329, 100, Red, "last pixel of the fitted line"},
         {330, 100, Green, "end pixel of the fitted line left out"},
         {331, 101, Green, "marker at (330, 100), inside"},
         {332, 100, Black, "marker at (330, 100), right edge"},
         {333, 100, White, "right of the marker at (330, 100)"},
     }},
    {"empty list before any fit",
     {},
     Fit(0, 0, 0, 0),
     "max = 0",
     135,
     false,
     false,
     0,
     {
         {30, 147, White, "above the stub of the y axis"},
         {30, 148, Black, "stub of the y axis"},
     }},
    {"empty list after the last fit",
     {},
     Fit(3, 6, 2, 0),
     "max = 6",
     35,
     true,
     true,
     0,
     {
         {180, 100, Red, "last fitted line stays"},
         {31, 50, Blue, "first dash stays"},
         {48, 50, White, "first gap"},
         {129, 118, White, "no marker left at (130, 117)"},
         {30, 48, Black, "top of the y axis"},
     }},
    {"values beyond the pixel range: (-1, 0.5), (-1e300, 1), (1e-10, 1)",
     {{-1, 0.5}, {-1e300, 1}, {1e-10, 1}},
     Fit(1e-10, 1, 0, 0.5),
     "max = 1",
     35,
     true,
     true,
     12,
     {
         {331, 51, Green, "marker at (330, 50), inside"},
         {180, 100, Red, "level fitted line"},
         {2, 100, White, "nothing at the left edge"},
     }},
    {"steep fitted line: a = 1e300",
     {{4, 1}},
     Fit(4, 1, 1e300, 0),
     "max = 1",
     35,
     true,
     true,
     12,
     {
         {30, 20, Red, "fitted line rises along the y axis"},
         {30, 1, Red, "up to the top row"},
         {31, 20, White, "beside it"},
     }},
    {"fitted line end beyond the double range: a = 2^1023",
     {{4, 1}},
     Fit(4, 1, 0x1p1023, 0),
     "max = 1",
     35,
     false,
     true,
     12,
     {
         {30, 20, White, "no fitted line"},
         {331, 51, Green, "marker at (330, 50), inside"},
     }},
};

// Pixels every chart shares: frame, axes, tick, the "0" and some that stay white.
const std::vector<PixelCase> Common = {
    {0, 0, Black, "frame, top-left"},
    {341, 0, Black, "frame, top-right"},
    {0, 183, Black, "frame, bottom-left"},
    {341, 183, Black, "frame, bottom-right"},
    {30, 151, Black, "bottom of the y axis"},
    {30, 152, White, "end pixel of the y axis left out"},
    {330, 146, White, "above the tick"},
    {330, 147, Black, "top of the tick"},
    {330, 152, Black, "bottom of the tick"},
    {330, 153, White, "end pixel of the tick left out"},
    {31, 150, Black, "x axis"},
    {338, 150, Black, "x axis, last pixel"},
    {339, 150, White, "end pixel of the x axis left out"},
    {100, 20, White, "empty field"},
    {340, 100, White, "inside the right edge of the frame"},
    {5, 170, White, "empty field, bottom-left"},
    {200, 175, White, "empty field, bottom"},
};

// The label must be exactly what the surface's TextOut gives on white at that place.
void ExpectText(const QImage& Image, int X, int Y, const QString& Text) {
    // The reference goes through the same TextOut, so the check holds for whatever font is
    // installed. It tests the wording, the place and the white ground, not the shapes of the
    // letters.
    QImage reference = WhiteSurface();
    TCanvas canvas(reference);
    canvas.TextOut(X, Y, Text);
    // Measured with the canvas's own font and on the same image, so that the box has the size of
    // the text as drawn.
    const QFontMetrics metrics(canvas.Font(), &reference);
    const QRect box =
        QRect(X, Y, metrics.horizontalAdvance(Text), metrics.height()).intersected(Image.rect());
    // Two blank boxes would also be equal; counting black pixels proves that some text was there
    // to compare.
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            // The names hold only red, green and blue, so a difference in the alpha byte does not
            // count. The first wrong pixel ends this function, not the test that called it.
            ASSERT_EQ(ColorName(Image.pixel(x, y)), ColorName(reference.pixel(x, y)))
                << Text.toStdString() << " at (" << x << ", " << y << ")";
            // Black is opaque, so the alpha bits are set before comparing.
            ink += (Image.pixel(x, y) | 0xff000000u) == Black;
        }
    EXPECT_GT(ink, 0) << Text.toStdString();
    // The box begins at X and cannot show a text that starts too early. This looks one column to
    // its left, at (249, 38) for a label at (250, 35).
    EXPECT_EQ(ColorName(Image.pixel(X - 1, Y + 3)), ColorName(White)) << "left of " << Text.toStdString();
}

TEST(DrawChart, PaintsEachChartExactly) {
    // Comes before any text is drawn, as fonts need the application object.
    PrepareTextDrawing();
    // Declared before the canvas that draws into it, and so destroyed after it.
    QImage image = WhiteSurface();
    TCanvas surface(image);
    auto items = std::make_unique<TItemList>();
    for (const ChartCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        // The list is reused without being cleared, so slots past Count keep items of earlier
        // cases. The empty lists rely on this: their count of zero green pixels shows that such
        // leftovers are not drawn.
        items->Count = static_cast<std::int32_t>(c.Items.size());
        for (std::size_t i = 0; i < c.Items.size(); ++i) {
            // Items are numbered from 1, so the first pair goes into slot 1 and slot 0 is not
            // touched.
            items->X[i + 1] = c.Items[i].first;
            items->Y[i + 1] = c.Items[i].second;
        }
        // The flags stay set until cleared. Without this, a fault raised by earlier arithmetic or
        // text drawing would be blamed on this chart.
        std::feclearexcept(FE_ALL_EXCEPT);
        DrawChart(surface, *items, c.Fit, u'.');
        // Inexact results and underflow are left out, as ordinary rounding sets the inexact flag.
        // The case with a = 2^1023 has to pass here too, though its line ends beyond the double
        // range.
        EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW))
            << "floating-point fault raised";

        // Comparing the pointers is enough, since c refers to the table's own entry. Only the
        // first chart is written, to the working directory, for viewing.
        if (c.Name == Cases[0].Name)
            image.save(QStringLiteral("chart-worked-example.png"));
        // A case's own pixels take precedence over the shared ones at the same place.
        std::vector<PixelCase> common;
        // The second case, for instance, expects black at (30, 152), where a marker covers the end
        // of the y axis. The shared entry wants white there and is dropped for that case.
        for (const PixelCase& p : Common)
            if (std::none_of(c.Pixels.begin(), c.Pixels.end(),
                             [&](const PixelCase& Q) { return Q.X == p.X && Q.Y == p.Y; }))
                common.push_back(p);
        ExpectPixels(image, common);
        ExpectPixels(image, c.Pixels);
        ExpectText(image, 250, c.LabelY, QString::fromUtf8(c.Label));
        ExpectText(image, 30, 155, QStringLiteral("0"));
        // Works in both directions: a case without a fitted line fails if a single red pixel is
        // found anywhere.
        EXPECT_EQ(CountColor(image, Red) > 0, c.HasRed);
        EXPECT_EQ(CountColor(image, Blue) > 0, c.HasBlue);
        if (c.GreenPixels >= 0)
            EXPECT_EQ(CountColor(image, Green), c.GreenPixels);
        else
            EXPECT_GT(CountColor(image, Green), 0);
        // The next case draws on the same canvas, so a dashed or coloured pen left behind would be
        // carried into it.
        EXPECT_EQ(surface.PenColor(), QColor(0, 0, 0));
        EXPECT_EQ(surface.PenStyle(), TPenStyle::Solid);
        EXPECT_EQ(surface.BrushColor(), QColor(255, 255, 255));
    }
}

TEST(DrawChart, LabelUsesTheDecimalSeparator) {
    // Repeated here so that the test can run alone. If the application already exists, the call
    // changes nothing.
    PrepareTextDrawing();
    QImage image = WhiteSurface();
    TCanvas surface(image);
    auto items = std::make_unique<TItemList>();
    items->Count = 1;
    items->X[1] = 1;
    items->Y[1] = 2.5;
    // The label shows MaxY, here 2.5. The charts above have whole maxima and no separator in their
    // labels, so the argument matters only here.
    DrawChart(surface, *items, Fit(1, 2.5, 2.5, 0), u',');
    ExpectText(image, 250, 35, QStringLiteral("max = 2,5"));
}

} // namespace
