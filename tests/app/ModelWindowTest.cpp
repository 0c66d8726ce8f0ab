// "Model:" in the class chart and statistics windows: both follow the document's model, the chart
// draws the curve (or, with "Linearizovat osy", the items in the model's coordinates about the
// line), the statistics show the model's rows, and a model the items cannot take changes nothing.
#include "app/chartwindow/ChartWindow.h"
#include "app/chartwindow/ModelBar.h"
#include "app/shared/DataPaths.h"
#include "app/shared/ModelBox.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "stats/ModelTable.h"
#include "tests/app/WindowFixture.h"
#include "tests/regression/SameBits.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

class TModelWindowTest : public TWindowTest {
protected:
    void Items(const std::vector<std::pair<QString, QString>>& Values) {
        for (const auto& [x, y] : Values) {
            Form().Button1Click();
            SaveItemAt(ItemList.Current, x, y);
        }
    }
    // Both side windows open, as Ctrl+G and Ctrl+T open them.
    void OpenBoth() {
        ShowActive();
        QTest::keyClick(&Form(), Qt::Key_G, Qt::ControlModifier);
        QTest::keyClick(&Form(), Qt::Key_T, Qt::ControlModifier);
        Chart = Form().findChild<TChartWindow*>();
        Stats = Form().findChild<TStatisticsWindow*>();
        ASSERT_TRUE(Chart && Stats);
        Chart->resize(900, 640);
        QCoreApplication::processEvents();
    }
    // The user picks the model in a box: one step down the list per press, as the keys move it.
    // A refused model puts the box back, so the presses are counted, not repeated until it moves.
    static void Pick(TModelBox& Box, int Index) {
        const int steps = Index - Box.currentIndex();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(&Box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    TChartWindow* Chart = nullptr;
    TStatisticsWindow* Stats = nullptr;
};

const std::vector<std::pair<QString, QString>> Pressure = {
    {u"0"_s, u"0,0002"_s}, {u"40"_s, u"0,006"_s}, {u"80"_s, u"0,09"_s},
    {u"120"_s, u"0,75"_s}, {u"160"_s, u"4,2"_s},  {u"200"_s, u"17,3"_s},
    {u"240"_s, u"57"_s},   {u"280"_s, u"157"_s},  {u"320"_s, u"376"_s}};

TEST_F(TModelWindowTest, ChoosingTheExponentialTheChartAndTheStatisticsFollow) {
    Items(Pressure);
    OpenBoth();
    EXPECT_FALSE(Chart->View().Model);
    Pick(*Chart->ModelRow->ModelBox, 1);
    ASSERT_EQ(Document().Model(), TModel::Exponential);
    // The other window's box follows; the choice is kept for the next start.
    EXPECT_EQ(Stats->findChild<TModelBox*>()->currentIndex(), 1);
    EXPECT_EQ(ProgramSettings()->value(u"Models/Model"_s).toString(), u"exp"_s);

    const std::shared_ptr<const TModelFit> fit = Document().ModelFit();
    const TChartView view = Chart->View();
    ASSERT_TRUE(view.Model && view.Model->Curve);
    for (double x : {0.0, 100.0, 250.0})
        EXPECT_EQ(view.Model->Curve(x), PredictModel(*fit, x).Y);
    EXPECT_EQ(view.Model->Legend.front(),
              u"y = %1·e^(%2·x)"_s.arg(QString::number(fit->C, 'g', 15), QString::number(fit->K, 'g', 15)));
    EXPECT_EQ(view.Model->Note, u"Minimalizuje se Σ(ln y − ln ŷ)², ne Σ(y − ŷ)²."_s);
    // The main window fits the straight line still.
    EXPECT_EQ(Document().Fit().Slope, view.Fit.Slope);

    ASSERT_TRUE(Stats->Model());
    EXPECT_EQ(Stats->Statistics().A, fit->Stats.A);
    const std::vector<TStatisticsRow> rows =
        ModelRows(*fit, Document().DecimalSeparator, Document().ShownDigits());
    EXPECT_EQ(Stats->Table->item(0, 1)->text(), u"exponenciála y = c·e^(k·x)"_s);
    EXPECT_EQ(Stats->Table->item(1, 1)->text(), QString::fromStdU16String(rows[1].Value));
    EXPECT_TRUE(Stats->Note->text().contains(u"přímce ln y = a·x + b"_s));

    // Back to the line: both windows as before.
    Pick(*Stats->ModelBox, 0);
    EXPECT_FALSE(Chart->View().Model);
    EXPECT_FALSE(Stats->Model());
    EXPECT_EQ(Stats->Table->item(0, 0)->text(), u"Počet položek n"_s);
}

// In the linearised axes the items are ln y against x (or ln x), the line is the model's, and a
// press on a marker moves nothing: its place is ln y, no value to save.
TEST_F(TModelWindowTest, LinearisedAxesShowTheItemsAboutTheLine) {
    Items({{u"1"_s, u"2"_s}, {u"2"_s, u"3"_s}, {u"4"_s, u"5"_s}, {u"8"_s, u"9"_s}});
    OpenBoth();
    // For the line the box changes nothing.
    Chart->ModelRow->LinearAxesBox->setChecked(true);
    EXPECT_FALSE(Chart->ModelRow->Linearised());
    EXPECT_EQ(Chart->View().TitleY, u"Y"_s);
    Pick(*Chart->ModelRow->ModelBox, 2);
    ASSERT_TRUE(Chart->ModelRow->Linearised());
    const TChartView view = Chart->View();
    ASSERT_EQ(view.X.size(), 4U);
    EXPECT_EQ(view.X[3], std::log(8.0));
    EXPECT_EQ(view.Y[3], std::log(9.0));
    EXPECT_EQ(view.TitleY, u"ln Y"_s);
    EXPECT_EQ(view.TitleX, u"ln X"_s);
    EXPECT_FALSE(view.Model->Curve);
    EXPECT_EQ(view.Fit.Slope, Document().ModelFit()->Stats.A);

    const TChartGeometry g = Chart->Geometry();
    Chart->Press(QPointF(g.PixelX(view.X[1]), g.PixelY(view.Y[1])));
    EXPECT_FALSE(Chart->Dragging());
    Chart->PickUp();
    EXPECT_FALSE(Chart->Holding());
    EXPECT_EQ(ItemList.Y[4], 9.0);
}

// A model the items cannot take: its message names the first such item, and nothing changes.
TEST_F(TModelWindowTest, AModelTheItemsCannotTakeChangesNothing) {
    Items({{u"1"_s, u"2"_s}, {u"2"_s, u"-1,5"_s}, {u"3"_s, u"0"_s}});
    OpenBoth();
    const auto before = std::make_unique<TItemList>(ItemList);
    Pick(*Stats->ModelBox, 1);
    ASSERT_EQ(Dialogs.Boxes.size(), 1U);
    EXPECT_EQ(Dialogs.Boxes[0].Text, u"Položka 2 má y = −1.5: exponenciála potřebuje y > 0."_s);
    EXPECT_EQ(Document().Model(), TModel::Line);
    EXPECT_EQ(Stats->ModelBox->currentIndex(), 0);
    EXPECT_TRUE(SameBits(*before, ItemList));
    EXPECT_FALSE(Chart->View().Model);
}

// The curve's pixels at 1× and 2×: the centre of the curve is the line's red where the curve
// passes, and the straight line is no longer drawn.
TEST_F(TModelWindowTest, TheCurveIsDrawnWhereTheModelPasses) {
    Items(Pressure);
    OpenBoth();
    Pick(*Chart->ModelRow->ModelBox, 1);
    const TChartView view = Chart->View();
    const QSize size(600, 400);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&image);
            painter.scale(scale, scale);
            PaintClassChart(painter, view, QSizeF(size));
        }
        const TChartGeometry g = ChartGeometry(view, QSizeF(size));
        for (double x : {150.0, 200.0, 240.0}) {
            const QPoint at(static_cast<int>(std::floor(g.PixelX(x) * scale)),
                            static_cast<int>(std::floor(g.PixelY(view.Model->Curve(x)) * scale)));
            EXPECT_EQ(image.pixelColor(at), QColor(220, 0, 0)) << x;
        }
        // Where the straight line would pass at 300, far below the curve, there is no red.
        const QPoint line(static_cast<int>(g.PixelX(300.0) * scale),
                          static_cast<int>(g.PixelY(view.Fit.Slope * 300.0 + view.Fit.Intercept) * scale));
        EXPECT_NE(image.pixelColor(line), QColor(220, 0, 0));
    }
}

} // namespace

namespace {

// The model chosen at the last run comes back at start; a name of no model leaves the line.
TEST(ModelSettingTest, TheLastModelComesBack) {
    struct Case {
        QString Stored;
        TModel Model;
    } const cases[] = {{u"log"_s, TModel::Logarithm}, {u"power"_s, TModel::Power}, {u"Exp"_s, TModel::Line}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored.toStdString());
        ProgramSettings()->setValue(u"Models/Model"_s, c.Stored);
        TDocument document;
        RestoreModel(document);
        EXPECT_EQ(document.Model(), c.Model);
    }
    ProgramSettings()->remove(u"Models/Model"_s);
}

} // namespace
