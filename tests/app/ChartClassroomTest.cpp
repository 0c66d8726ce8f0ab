// The class chart window in front of a class: its numbers follow the program's digits, the own
// line starts again on new data and keeps its handles in view, the statistics window's prediction
// is drawn, and a screen reader learns what the chart shows.
#include "app/chartwindow/ChartBar.h"
#include "app/chartwindow/ChartWindow.h"
#include "document/Document.h"
#include "tests/app/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TChartClassroomTest : public TWindowTest {
protected:
    // Anscombe's second set, opened as from a file.
    void OpenAnscombe() {
        WriteFile(u"anscombe2.csv"_s,
                  "x;y\n10;9.14\n8;8.14\n13;8.74\n9;8.77\n11;9.26\n14;8.1\n6;6.13\n4;3.1\n"
                  "12;9.13\n7;7.26\n5;4.74\n");
        Form().OpenItemsFile(Path(u"anscombe2.csv"_s), false);
    }
    void AddTyped(const QString& X, const QString& Y) {
        Form().Button1Click();
        SaveItemAt(ItemList.Current, X, Y);
    }
    // Whether the field shows its whole text.
    static bool Whole(const QLineEdit& Field) {
        return Field.fontMetrics().horizontalAdvance(Field.text()) < Field.contentsRect().width() - 4;
    }
};

TEST_F(TChartClassroomTest, NumbersFollowTheProgramsDigitsAndTheMainWindowKeepsItsFifteen) {
    OpenAnscombe();
    TChartWindow& window = OpenChart();
    window.Bar->OwnLineAction->setChecked(true);
    // Every digit and the sign in view (today "9109461966605" was cut).
    window.SetOwnLine(-0.123456789012345, 9.87654321012345);
    EXPECT_EQ(window.Bar->OwnSlopeEdit->text().size(), 18);
    EXPECT_TRUE(Whole(*window.Bar->OwnSlopeEdit));
    EXPECT_TRUE(Whole(*window.Bar->OwnInterceptEdit));
    EXPECT_EQ(window.View().Digits, 15);
    EXPECT_TRUE(
        window.Area->accessibleDescription().contains(u"y = 0.500000000000001·x + 3.00090909090908"_s))
        << window.Area->accessibleDescription().toStdString();
    Document().SetShownDigits(3);
    EXPECT_EQ(window.View().Digits, 3);
    EXPECT_EQ(window.Bar->OwnSlopeEdit->text(), u"-0.123"_s);
    EXPECT_TRUE(window.Area->accessibleDescription().contains(u"y = 0.5·x + 3, R² = 0.666"_s))
        << window.Area->accessibleDescription().toStdString();
    EXPECT_EQ(Form().Controls().Edit3->text(), u"0.500000000000001"_s);
    // The chart's minus sign, typed or copied from the legend, reads as a minus.
    window.Bar->OwnSlopeEdit->setText(u"−2"_s);
    emit window.Bar->OwnSlopeEdit->editingFinished();
    EXPECT_DOUBLE_EQ(window.View().Own.Slope(), -2.0);
}

// Today's fault: after another file the line stayed "y = 0·x + 61,43", off the chart.
TEST_F(TChartClassroomTest, TheOwnLineStartsAgainOnNewDataWithItsHandlesInView) {
    TChartWindow& window = OpenChart();
    AddTyped(u"1"_s, u"60"_s);
    AddTyped(u"2"_s, u"62,86"_s);
    window.Bar->OwnLineAction->setChecked(true);
    window.SetOwnLine(0.0, 61.43);
    OpenAnscombe();
    const TChartView view = window.View();
    EXPECT_EQ(view.Own.Slope(), 0.0);
    EXPECT_NEAR(view.Own.Intercept(), 7.50090909090909, 1e-12); // level at the mean of y
    EXPECT_TRUE(HandlesInside(view.Own, window.Geometry(), false));

    // A new item far above keeps the line but brings its handles into the new axes.
    window.SetOwnLine(0.5, 3.0);
    AddTyped(u"40"_s, u"200"_s);
    EXPECT_TRUE(HandlesInside(window.View().Own, window.Geometry(), false));
    EXPECT_DOUBLE_EQ(window.View().Own.Slope(), 0.5);
}

// At two digits on an axis to 10 a dragged handle stops at tenths, and never leaves the plot.
TEST_F(TChartClassroomTest, DraggedHandlesSnapToTheDigitsAndStayInside) {
    OpenAnscombe();
    TChartWindow& window = OpenChart();
    Document().SetShownDigits(2);
    window.Bar->OwnLineAction->setChecked(true);
    const TChartGeometry g = window.Geometry();
    const QPointF second = window.View().Own.Second;
    window.Press(QPointF(g.PixelX(second.x()), g.PixelY(second.y())));
    ASSERT_TRUE(window.Dragging());
    window.MoveTo(QPointF(g.PixelX(second.x()) + 3.3, g.PixelY(second.y()) - 7.7));
    QPointF moved = window.View().Own.Second;
    EXPECT_EQ(moved.x(), std::round(moved.x() * 10.0) / 10.0);
    EXPECT_EQ(moved.y(), std::round(moved.y() * 10.0) / 10.0);
    window.MoveTo(QPointF(g.Plot.right() + 200.0, g.Plot.top() - 200.0));
    moved = window.View().Own.Second;
    EXPECT_EQ(moved.x(), g.XAxis.Max);
    EXPECT_EQ(moved.y(), g.YAxis.Max);
    window.Release();
}

TEST_F(TChartClassroomTest, ThePredictionOfTheStatisticsIsDrawnAndHiddenWithTheBestLine) {
    OpenAnscombe();
    TChartWindow& window = OpenChart();
    EXPECT_FALSE(window.View().Prediction);
    Document().SetPredictionX(20.0);
    TChartView view = window.View();
    ASSERT_TRUE(view.Prediction);
    EXPECT_EQ(view.Prediction->X, 20.0);
    EXPECT_NEAR(view.Prediction->Y, 13.0009, 1e-3);
    EXPECT_LT(view.Prediction->PiLo, view.Prediction->CiLo);
    EXPECT_GT(view.Prediction->PiHi, view.Prediction->CiHi);
    EXPECT_TRUE(window.Area->accessibleDescription().contains(u"mimo naměřený rozsah"_s));
    window.Bar->HideBestAction->setChecked(true);
    EXPECT_TRUE(window.View().Layers.HideBest);
    const QString hidden = window.Area->accessibleDescription();
    EXPECT_FALSE(hidden.contains(u"Předpověď"_s) || hidden.contains(u"y = "_s)) << hidden.toStdString();
    EXPECT_TRUE(hidden.contains(u"nejlepší přímka skryta"_s));
}

TEST_F(TChartClassroomTest, AScreenReaderFindsTheChartAndTheFields) {
    TChartWindow& window = OpenChart();
    EXPECT_EQ(window.Area->accessibleName(), u"Graf regrese"_s);
    EXPECT_EQ(window.Area->accessibleDescription(), u"Graf regrese: 0 položek; vrstvy vypnuty."_s);
    EXPECT_EQ(window.Bar->OwnSlopeEdit->accessibleName(), u"Směrnice a vlastní přímky"_s);
    EXPECT_EQ(window.Bar->OwnInterceptEdit->accessibleName(), u"Úsek b vlastní přímky"_s);
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"2"_s, u"4"_s);
    window.Bar->ResidualsAction->setChecked(true);
    EXPECT_EQ(window.Area->accessibleDescription(),
              u"Graf regrese: 2 položky, y = 2·x + 0, R² = 1; zapnuto: rezidua."_s);
}

} // namespace
