/*
 * Draws single shapes through a TCanvas on small white images and compares the result pixel by
 * pixel, mostly with pictures written as strings in which a dot is white, # black, g green and b
 * blue. The canvas paints directly into the image it was built on, so a test sets pen and brush,
 * draws, and then inspects that image. MoveTo sets the position from which LineTo continues, and
 * the dash pattern runs on with it. Other tests compare two canvases that must agree, or use
 * coordinates near the limits of int.
 */
#include "chart/Canvas.h"

#include "tests/chart/Surface.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <climits>

namespace {

// The tests below rely on these defaults wherever they set only the brush, or nothing at all.
TEST(TCanvas, StartsWithBlackSolidPenAndWhiteBrush) {
    QImage image = WhiteSurface(8, 8);
    TCanvas canvas(image);
    EXPECT_EQ(canvas.PenColor(), QColor(0, 0, 0));
    EXPECT_EQ(canvas.PenStyle(), TPenStyle::Solid);
    EXPECT_EQ(canvas.BrushColor(), QColor(255, 255, 255));
}

TEST(TCanvas, RectangleLeavesOutRightAndBottomEdges) {
    struct Case {
        const char* Name;
        int X1, Y1, X2, Y2;
        std::vector<std::string> Picture; // from (1, 1)
    };
    // The box from (2, 2) to (7, 6) paints columns 2 to 6 and rows 2 to 5. With swapped corners
    // the larger coordinates are still the ones left out, not those of the second point. A box one
    // pixel high or wide is all outline, and one with equal X values paints nothing.
    const Case cases[] = {
        {"box 5 x 4", 2, 2, 7, 6, {"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}},
        {"corners given the other way round",
         7,
         6,
         2,
         2,
         {"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}},
        {"one pixel high", 2, 2, 7, 3, {"........", ".#####..", "........"}},
        {"one pixel wide", 2, 2, 3, 5, {"...", ".#.", ".#.", ".#.", "..."}},
        {"single pixel", 2, 2, 3, 3, {"...", ".#.", "..."}},
        {"empty box", 2, 2, 2, 6, {"...", "...", "..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image = WhiteSurface(10, 10);
        TCanvas canvas(image);
        canvas.SetBrushColor(QColor(0, 128, 0));
        canvas.Rectangle(c.X1, c.Y1, c.X2, c.Y2);
        // Starting at (1, 1), the picture includes a blank margin around the box, so a pixel
        // painted outside it is noticed too.
        ExpectPicture(image, 1, 1, c.Picture);
    }
}

// The box covers 2 to 7 both ways. Just its four corner pixels stay white, leaving 16 pixels of
// outline and 16 of filling.
TEST(TCanvas, MarkerSizedEllipseIsASmallDisc) {
    QImage image = WhiteSurface(10, 10);
    TCanvas canvas(image);
    canvas.SetBrushColor(QColor(0, 128, 0));
    canvas.Ellipse(2, 2, 8, 8);
    ExpectPicture(image, 1, 1,
                  {
                      "........",
                      "..####..",
                      ".#gggg#.",
                      ".#gggg#.",
                      ".#gggg#.",
                      ".#gggg#.",
                      "..####..",
                      "........",
                  });
}

TEST(TCanvas, EllipseIsClippedAtTheEdges) {
    struct Case {
        const char* Name;
        int X1, Y1;
        int Left, Top;
        std::vector<std::string> Picture;
    };
    // The box from (-3, -3) to (3, 3) ends at pixel 2, so columns 0 and 1 show filling and column
    // 2 the right outline. The hidden part must not shift the visible one.
    const Case cases[] = {
        {"top-left corner", -3, -3, 0, 0, {"gg#.", "gg#.", "##..", "...."}},
        {"bottom-right corner", 7, 7, 6, 6, {"....", "..##", ".#gg", ".#gg"}},
        {"far away", INT_MAX - 6, INT_MIN, 0, 0, {"..........", ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image = WhiteSurface(10, 10);
        TCanvas canvas(image);
        canvas.SetBrushColor(QColor(0, 128, 0));
        // Adding 6 to INT_MAX - 6 gives exactly INT_MAX, so the test's own arithmetic does not
        // overflow.
        canvas.Ellipse(c.X1, c.Y1, c.X1 + 6, c.Y1 + 6);
        ExpectPicture(image, c.Left, c.Top, c.Picture);
    }
}

TEST(TCanvas, EllipsesDrawLikeEllipseOneByOne) {
    // The first two boxes overlap, so the order of painting shows. Others cross an edge, one is 8
    // x 4 among the 6 x 6 ones, and the last lies far off the surface at the limit of int.
    const std::vector<TBox> boxes = {
        {2, 2, 8, 8},
        {5, 4, 11, 10},
        {-3, 6, 3, 12},
        {14, 14, 20, 20},
        {1, 12, 9, 16},
        {4, 0, 10, 6},
        {INT_MAX - 3, 5, INT_MAX, 11},
    };
    QImage one = WhiteSurface(16, 16), all = WhiteSurface(16, 16);
    TCanvas byOne(one), together(all);
    for (TCanvas* canvas : {&byOne, &together})
        canvas->SetBrushColor(QColor(0, 128, 0));
    for (const TBox& b : boxes)
        byOne.Ellipse(b.X1, b.Y1, b.X2, b.Y2);
    together.Ellipses(boxes);
    EXPECT_EQ(one, all);
    // Two images left blank would be equal as well.
    EXPECT_GT(CountColor(all, Green), 0);
}

// Markers after the first reuse its pixels; a change of colour or of the surface's width must not
// bring back stale ones. Each step is compared with a canvas that draws the ellipse afresh.
TEST(TCanvas, RepeatedEllipsesFollowColourAndSurfaceChanges) {
    struct TStep {
        const char* Name;
        int Width, Height; // a new surface when not zero
        QRgb Brush;
        TBox Box;
    };
    const TStep steps[] = {
        {"first marker", 16, 16, Green, {2, 2, 8, 8}},
        {"same marker elsewhere", 0, 0, Green, {8, 8, 14, 14}},
        {"at the edge", 0, 0, Green, {10, 0, 16, 6}},
        {"another brush", 0, 0, Red, {2, 8, 8, 14}},
        {"wider surface", 24, 12, Red, {10, 3, 16, 9}},
        {"clipped on the new surface", 0, 0, Red, {20, 8, 26, 14}},
        {"narrower surface", 9, 20, Blue, {1, 12, 7, 18}},
    };
    // The canvas is built on a null image, and each new surface is assigned to the same variable.
    // It must therefore look up the image's size and pixels when it draws, not keep those from its
    // construction. The first step has a size, so nothing is drawn on the null image.
    QImage image;
    TCanvas canvas(image);
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        if (s.Width != 0)
            image = WhiteSurface(s.Width, s.Height);
        // Taken before the step draws, so both canvases start from the same pixels, markers of
        // earlier steps included.
        QImage expected = image.copy();
        TCanvas fresh(expected);
        for (TCanvas* c : {&canvas, &fresh}) {
            c->SetBrushColor(QColor::fromRgb(s.Brush));
            c->Ellipse(s.Box.X1, s.Box.Y1, s.Box.X2, s.Box.Y2);
        }
        EXPECT_EQ(image, expected);
        EXPECT_GT(CountColor(image, s.Brush), 0);
    }
}

TEST(TCanvas, LargeEllipseHasAThinOutline) {
    QImage image = WhiteSurface(12, 12);
    TCanvas canvas(image);
    // With the default white brush only the outline is visible. It reaches columns 0 and 11 and
    // rows 0 and 7; row 8 stays blank because the bottom edge is left out.
    canvas.Ellipse(0, 0, 12, 8);
    ExpectPicture(image, 0, 0,
                  {
                      "...######...",
                      ".##......##.",
                      "#..........#",
                      "#..........#",
                      "#..........#",
                      "#..........#",
                      ".##......##.",
                      "...######...",
                      "............",
                  });
}

TEST(TCanvas, LineToLeavesOutTheEndPixelAndMovesThePosition) {
    struct Case {
        const char* Name;
        int X0, Y0, X1, Y1;
        std::vector<std::string> Picture; // from (0, 0)
    };
    // From (0, 0) to (6, 2) the line rises a third of a pixel per column: column 1 rounds to row
    // 0, column 2 to row 1, column 5 to row 2, and (6, 2) stays unpainted. From (0, 0) to (4, 2)
    // columns 1 and 3 fall exactly between two rows and take the one nearer the start.
    const Case cases[] = {
        {"shallow", 0, 0, 6, 2, {"##.....", "..###..", ".....#."}},
        {"ties stay on the side of the start", 0, 0, 4, 2, {"##...", "..##.", "....."}},
        {"backwards", 6, 2, 0, 0, {".#.....", "..###..", ".....##"}},
        {"steep", 1, 0, 2, 4, {".#.", ".#.", ".#.", "..#", "..."}},
        {"diagonal", 0, 0, 3, 3, {"#...", ".#..", "..#.", "...."}},
        {"zero length", 1, 1, 1, 1, {"...", "...", "..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image = WhiteSurface(8, 6);
        TCanvas canvas(image);
        canvas.MoveTo(c.X0, c.Y0);
        canvas.LineTo(c.X1, c.Y1);
        // The position moves to the end point although that pixel is not painted. The next LineTo
        // paints it as its first, so joined segments neither leave a hole nor paint a pixel twice.
        EXPECT_EQ(canvas.PenX(), c.X1);
        EXPECT_EQ(canvas.PenY(), c.Y1);
        ExpectPicture(image, 0, 0, c.Picture);
    }
}

TEST(TCanvas, DashedPenContinuesAlongAPolylineAndPaintsGapsInTheBrushColour) {
    QImage image = WhiteSurface(60, 4);
    TCanvas canvas(image);
    canvas.SetPenColor(QColor(0, 0, 255));
    canvas.SetPenStyle(TPenStyle::Dash);
    canvas.SetBrushColor(QColor(0, 128, 0));
    canvas.MoveTo(0, 1);
    canvas.LineTo(10, 1);
    // Goes on inside the dash begun by the first line. The 50 pixels from 0 to 49 make two full
    // periods of 24 and two pixels of a third; a restart at column 10 would stretch the first dash
    // to column 27.
    canvas.LineTo(50, 1);
    // A new start begins a new pattern.
    canvas.MoveTo(20, 2);
    // 25 pixels: a dash of 18, a gap of 6 and the first pixel of the next dash.
    canvas.LineTo(45, 2);
    const std::string dashes = std::string(18, 'b') + std::string(6, 'g');
    ExpectPicture(
        image, 0, 0,
        {
            std::string(60, '.'),
            (dashes + dashes + "bb") + std::string(10, '.'),
            std::string(20, '.') + std::string(18, 'b') + std::string(6, 'g') + "b" + std::string(15, '.'),
        });
}

TEST(TCanvas, LinesFarBeyondTheSurfaceAreClipped) {
    struct Case {
        const char* Name;
        int X0, Y0, X1, Y1;
        std::vector<PixelCase> Pixels;
    };
    // The distance from INT_MIN to INT_MAX does not fit in an int, so the clipping has to
    // calculate in a wider type. In the steep case X changes by 5 over some two thousand million
    // rows, so the five rows up to the top edge all stay in column 2.
    const Case cases[] = {
        {"across the whole width", INT_MIN, 3, INT_MAX, 3, {{0, 3, Black, "left"}, {9, 3, Black, "right"}}},
        {"down the whole height", 4, INT_MAX, 4, INT_MIN, {{4, 0, Black, "top"}, {4, 9, Black, "bottom"}}},
        {"beyond the bottom", 0, 10, 9, 2000000000, {{0, 9, White, "row below"}, {5, 5, White, "inside"}}},
        {"steep, from the surface towards a far point",
         2,
         5,
         7,
         INT_MIN,
         {{2, 0, Black, "top row"}, {2, 5, Black, "start"}, {2, 6, White, "below the start"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image = WhiteSurface(10, 10);
        TCanvas canvas(image);
        canvas.MoveTo(c.X0, c.Y0);
        canvas.LineTo(c.X1, c.Y1);
        ExpectPixels(image, c.Pixels);
    }
}

TEST(TCanvas, TextOutHasAnOpaqueBackgroundInTheBrushColour) {
    PrepareTextDrawing();
    QImage image = WhiteSurface(60, 24);
    TCanvas canvas(image);
    canvas.SetBrushColor(QColor(0, 128, 0));
    canvas.TextOut(3, 4, QStringLiteral("max = 6"));
    const QFontMetrics metrics(canvas.Font(), &image);
    const QRect box(3, 4, metrics.horizontalAdvance(QStringLiteral("max = 6")), metrics.height());
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Forces the alpha byte to opaque, so only the colour takes part in the comparison
            // with the named constants.
            const QRgb rgb = image.pixel(x, y) | 0xff000000u;
            if (!box.contains(x, y)) {
                ASSERT_EQ(rgb, White) << x << "," << y;
            } else {
                // Admitting just the two colours rules out smoothed glyph edges, whose blended
                // shades would fail here.
                ASSERT_TRUE(rgb == Green || rgb == Black) << x << "," << y << " " << ColorName(rgb);
                ink += rgb == Black;
            }
        }
    EXPECT_GT(ink, 20);
}

// The window's face: the 13-pixel line of an 11-pixel Tahoma, in the widths of its bitmaps.
TEST(TCanvas, TextUsesTheWindowFace) {
    // With another font in its place the widths and heights below would say nothing about the
    // canvas.
    if (!TahomaAvailable())
        GTEST_SKIP() << "wine's Tahoma is not installed";
    QImage image = WhiteSurface(60, 24);
    TCanvas canvas(image);
    // QFontInfo names the font actually found, while the QFont itself would repeat the family
    // asked for.
    EXPECT_EQ(QFontInfo(canvas.Font()).family(), QStringLiteral("Tahoma"));
    const QFontMetrics metrics(canvas.Font(), &image);
    EXPECT_EQ(metrics.ascent(), 11);
    EXPECT_EQ(metrics.descent(), 2);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("max = 6")), 40);
}

TEST(TCanvas, TextFarOffTheSurfaceIsIgnored) {
    PrepareTextDrawing();
    QImage image = WhiteSurface(20, 20);
    TCanvas canvas(image);
    // The text's width or height added to these coordinates would overflow an int. The third call
    // has an ordinary X, so there Y alone must rule the text out.
    canvas.TextOut(INT_MAX, INT_MAX, QStringLiteral("max = 6"));
    canvas.TextOut(INT_MIN, INT_MIN, QStringLiteral("max = 6"));
    canvas.TextOut(5, INT_MIN, QStringLiteral("max = 6"));
    EXPECT_EQ(CountColor(image, White), 400);
}

} // namespace
