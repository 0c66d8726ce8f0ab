// The marks of the items that pull the line, the line without an item and the small chart of S,
// as pixels at 1× and 2×.
#include "classchart/InfluenceLayer.h"
#include "classchart/ParabolaChart.h"
#include "tests/classchart/GuiApplication.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const double ItemsX[] = {1.0, 2.0, 3.0, 4.0, 5.5};
const double ItemsY[] = {2.0, 4.5, 5.0, 8.5, 9.0};

TChartView View() {
    TChartView view;
    view.X = ItemsX;
    view.Y = ItemsY;
    view.HasFit = true;
    view.Fit.Slope = 1.5;
    view.Fit.Intercept = 0.5;
    return view;
}

QImage Painted(const TChartView& View, int Scale, QSize Size = QSize(600, 400)) {
    QImage image(Size * Scale, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    PaintClassChart(painter, View, QSizeF(Size));
    return image;
}

// Pixels of exactly this colour, from row From down.
int Count(const QImage& Image, QRgb Colour, int From = 0) {
    int n = 0;
    for (int y = From; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += (Image.pixel(x, y) & 0xffffff) == (Colour & 0xffffff) ? 1 : 0;
    return n;
}

// The centre of the pixels of exactly this colour.
QPointF Centre(const QImage& Image, QRgb Colour) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xffffff) == (Colour & 0xffffff)) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

const QRgb Ring = qRgb(130, 0, 200), Label = qRgb(90, 0, 150), LeftOut = qRgb(125, 65, 0);

TEST(InfluenceLayer, RingsLabelsAndTheLineWithoutAnItemAtEachScale) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        TChartView view = View();
        view.Influential = {{3, true, false, 1.25, 1.5}};
        EXPECT_EQ(Count(Painted(view, scale), Ring), 0); // the layer is off
        view.Layers.Influence = true;
        const QImage marked = Painted(view, scale);
        // The ring round the fourth item, centred on its marker.
        const TChartGeometry g = ChartGeometry(view, QSizeF(600, 400));
        const QPointF item(g.PixelX(4.0) * scale, g.PixelY(8.5) * scale);
        EXPECT_GT(Count(marked, Ring), 40 * scale);
        const QPointF ring = Centre(marked, Ring);
        EXPECT_LT(std::hypot(ring.x() - item.x(), ring.y() - item.y()), 1.0 * scale);
        EXPECT_GT(Count(marked, Label), 10 * scale * scale); // "D = 1,25"
        EXPECT_EQ(InfluenceLabel(view.Influential[0], u','), u"D = 1,25"_s);

        EXPECT_EQ(Count(marked, LeftOut), 0);
        view.LeftOut = TLeftOutLine{1, true, 1.0, 2.0, 0.5};
        const QImage without = Painted(view, scale);
        // Dashed across the plot, below the legend's corner: its core pixels over the lower half.
        const int half = 200 * scale;
        EXPECT_GT(Count(without, LeftOut, half), 100 * scale * scale);
        // Where no line is left, only the legend says so.
        view.LeftOut->Ok = false;
        EXPECT_EQ(Count(Painted(view, scale), LeftOut, half), 0);
    }
    const TLeftOutLine line{2, true, 0.345389610389611, 4.00564935064935, 0.999993};
    EXPECT_EQ(LeftOutText(line, false, u','),
              QStringList({u"bez bodu 3 (čárkovaně):"_s, u"y = 0,34539·x + 4,00565, R² = 0,999993"_s}));
    EXPECT_EQ(LeftOutText({0, true, -2.0, 0.0, 0.5}, true, u'.'),
              QStringList({u"bez bodu 1 (čárkovaně):"_s, u"y = −2·x, R² = 0.5"_s}));
    EXPECT_EQ(LeftOutText({4, false, 0, 0, 0}, false, u','),
              QStringList({u"bez bodu 5 (čárkovaně): přímku nelze určit"_s}));
}

// S = 2 + (a − 1)²: the best point in the middle of the chart at its lowest, the own one to its
// right and higher; at 2× the same picture twice as large.
TEST(ParabolaChart, MinimumInTheMiddleAndTheOwnPointOnTheCurve) {
    TParabolaView p{u"S podle sklonu a"_s,
                    u"a"_s,
                    [](double A) { return 2.0 + (A - 1.0) * (A - 1.0); },
                    1.0,
                    2.0,
                    2.0,
                    1.0,
                    u','};
    QPointF best[2], own[2];
    for (int scale : {1, 2}) {
        QImage image(QSize(300, 200) * scale, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.scale(scale, scale);
        PaintParabola(painter, p, QSizeF(300, 200));
        painter.end();
        best[scale - 1] = Centre(image, qRgb(220, 0, 0)) / scale;
        own[scale - 1] = Centre(image, qRgb(0, 90, 210)) / scale;
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        // Best ± 1.25·|own − best| across, so the best point sits in the middle.
        EXPECT_NEAR(best[i].x(), 150.0, 3.0);
        EXPECT_GT(own[i].x(), best[i].x() + 80.0);
        EXPECT_LT(own[i].y(), best[i].y() - 20.0);
    }
    EXPECT_NEAR(best[1].x(), best[0].x(), 1.0);
    EXPECT_NEAR(own[1].y(), own[0].y(), 1.0);
    EXPECT_EQ(ShortNumber(-13.7649, u','), u"−13,76"_s);
    EXPECT_EQ(ShortNumber(std::nan(""), u','), u"---"_s);
}

} // namespace
