// What the class chart writes for a class to read: numbers at the chosen digits with true minus
// signs, the best line hidden until it is shown, the statistics window's prediction, and the words
// a screen reader reads.
#include "classchart/ChartExport.h"
#include "classchart/ClassChart.h"
#include "tests/classchart/GuiApplication.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Anscombe's second set: the line 0.5·x + 3.0009 that 15 digits show as 0,500000000000001.
const double AnscombeX[] = {10, 8, 13, 9, 11, 14, 6, 4, 12, 7, 5};
const double AnscombeY[] = {9.14, 8.14, 8.74, 8.77, 9.26, 8.1, 6.13, 3.1, 9.13, 7.26, 4.74};

TChartView AnscombeView() {
    TChartView view;
    view.X = AnscombeX;
    view.Y = AnscombeY;
    view.HasFit = true;
    view.Fit.Slope = 0x1.0000000000009p-1;     // 0.500000000000001
    view.Fit.Intercept = 0x1.801dca01dc9e9p+1; // 3.00090909090908
    view.Fit.RSquared = 0x1.551dad0428ff5p-1;  // 0.666242033727484
    return view;
}

TEST(ChartText, NumbersFollowTheDigitsWithTrueMinusSigns) {
    struct Case {
        const char* Name;
        double Slope, Intercept;
        bool Origin;
        int Digits;
        QString Expected;
    } const cases[] = {
        {"Anscombe II at 15", 0x1.0000000000009p-1, 3.0009, false, 15, u"y = 0,500000000000001·x + 3,0009"_s},
        {"Anscombe II at 3", 0x1.0000000000009p-1, 3.0009, false, 3, u"y = 0,5·x + 3"_s},
        {"negative slope and intercept", -1.26, -0.333333, false, 2, u"y = −1,3·x − 0,33"_s},
        {"through the origin", -2.5e-7, 0.0, true, 3, u"y = −2,5E−7·x"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EquationText(c.Slope, c.Intercept, c.Origin, u',', c.Digits), c.Expected);
    }
    EXPECT_EQ(SumText(1234.56, u',', 3), u"1235"_s); // a whole number keeps its digits
    EXPECT_EQ(SumText(12.4166666666667, u',', 3), u"12,4"_s);
    EXPECT_EQ(SumText(0.0815123, u'.', 2), u"0.082"_s);
    EXPECT_EQ(SumText(12.4166666666667, u',', 15), u"12,4166666666667"_s);
}

// The number of pixels in the picture of exactly this colour.
int CountColour(const QImage& Picture, QRgb Colour) {
    int count = 0;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x)
            count += (Picture.pixel(x, y) & 0xffffffu) == (Colour & 0xffffffu) ? 1 : 0;
    return count;
}

// Hidden, the best line leaves not one pixel of its red, with its squares and its equation; the
// student's line and its S stay.
TEST(ChartText, HiddenBestLineLeavesNoTrace) {
    TChartView view = AnscombeView();
    view.Layers.Squares = true;
    view.Layers.OwnLine = true;
    view.Own = {QPointF(4.0, 5.0), QPointF(14.0, 9.0)};
    view.Prediction = TPredictionMark{20.0, 13.0, 11.0, 15.0, 9.0, 17.0};
    const QRgb red = qRgb(220, 0, 0);
    EXPECT_GT(CountColour(ChartImage(view, {720, 480}, 1.0), red), 200);
    const QString shown = ChartDescription(view);
    view.Layers.HideBest = true;
    EXPECT_EQ(CountColour(ChartImage(view, {720, 480}, 1.0), red), 0);
    const QString hidden = ChartDescription(view);
    EXPECT_TRUE(shown.contains(u"y = 0,500000000000001·x + 3,00090909090908"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Předpověď"_s));
    EXPECT_FALSE(hidden.contains(u"0,500000000000001"_s)) << hidden.toStdString();
    EXPECT_FALSE(hidden.contains(u"Předpověď"_s));
    EXPECT_TRUE(hidden.contains(u"vlastní přímka y = 0,4·x + 3,4"_s)) << hidden.toStdString();
}

// The prediction stands on the line at its x, the axes widened to show it, and beyond the
// measured x the chart warns.
TEST(ChartText, PredictionIsDrawnAtItsXWithAWarningOutsideTheItems) {
    TChartView view = AnscombeView();
    view.Digits = 3;
    const double y = 0.5 * 20.0 + 3.0009;
    view.Prediction = TPredictionMark{20.0, y, y - 1.0, y + 1.0, y - 3.0, y + 3.0};
    const QSize size(720, 480);
    const TChartGeometry g = ChartGeometry(view, QSizeF(size));
    EXPECT_GE(g.XAxis.Max, 20.0);
    EXPECT_GE(g.YAxis.Max, y + 3.0);
    const QImage picture = ChartImage(view, size, 1.0);
    EXPECT_EQ(picture.pixel(static_cast<int>(g.PixelX(20.0)), static_cast<int>(g.PixelY(y))),
              qRgb(200, 90, 0));
    const QString far = ChartDescription(view);
    EXPECT_TRUE(far.contains(u"Předpověď při x = 20: ŷ = 13"_s)) << far.toStdString();
    EXPECT_TRUE(far.contains(u"střední hodnota (12; 14), nové měření (10; 16)"_s)) << far.toStdString();
    EXPECT_TRUE(far.contains(u"mimo naměřený rozsah 4 až 14"_s));
    view.Prediction->X = 9.5;
    EXPECT_FALSE(ChartDescription(view).contains(u"mimo"_s));
}

TEST(ChartText, DescriptionSaysItemsLineAndLayers) {
    TChartView view = AnscombeView();
    view.Digits = 4;
    EXPECT_EQ(ChartDescription(view),
              u"Graf regrese: 11 položek, y = 0,5·x + 3,001, R² = 0,6662; vrstvy vypnuty."_s);
    view.Layers.Residuals = true;
    view.Layers.ConfidenceBand = true;
    EXPECT_TRUE(ChartDescription(view).endsWith(u"; zapnuto: rezidua, pás spolehlivosti."_s));
    TChartView empty;
    EXPECT_EQ(ChartDescription(empty), u"Graf regrese: 0 položek; vrstvy vypnuty."_s);
}

TEST(ChartText, HandlesAreBroughtBackIntoView) {
    const TChartView view = AnscombeView();
    const TChartGeometry g = ChartGeometry(view, QSizeF(720, 480));
    // The line of other data, far off these axes.
    const TOwnLine old{QPointF(0.0, 61.43), QPointF(1.0, 61.43)};
    EXPECT_FALSE(HandlesInside(old, g, false));
    const TOwnLine kept = HandlesKeptInside(old, g, false);
    EXPECT_TRUE(HandlesInside(kept, g, false));
    EXPECT_EQ(kept.First.y(), g.YAxis.Max);
    const TOwnLine inside{QPointF(6.0, 5.0), QPointF(12.0, 8.0)};
    EXPECT_TRUE(HandlesInside(inside, g, false));
    const TOwnLine moved = HandlesKeptInside(inside, g, false);
    EXPECT_DOUBLE_EQ(moved.Slope(), inside.Slope());
    EXPECT_DOUBLE_EQ(moved.Intercept(), inside.Intercept());
}

} // namespace
