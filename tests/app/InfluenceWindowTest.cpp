// The chart window's "Vlivné body", "Co když bod vynecháme" and "Parabola čtverců" on Anscombe's third
// set, whose third item lies off an exact line and pulls the fitted one.
#include "app/chartwindow/ChartBar.h"
#include "app/chartwindow/ChartWindow.h"
#include "app/chartwindow/InfluenceControl.h"
#include "app/chartwindow/ParabolaPane.h"
#include "app/mainwindow/Unit1.h"
#include "tests/app/WindowFixture.h"
#include "tests/regression/SameBits.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TInfluenceWindowTest : public TWindowTest {
protected:
    TChartWindow& Anscombe() {
        // Added and saved as a user types them, so that every item comes with its fit.
        const double x[] = {10, 8, 13, 9, 11, 14, 6, 4, 12, 7, 5};
        const double y[] = {7.46, 6.77, 12.74, 7.11, 7.81, 8.84, 6.08, 5.39, 8.15, 6.42, 5.73};
        for (std::size_t i = 0; i < std::size(x); ++i) {
            Form().Button1Click();
            SaveItemAt(ItemList.Current, QString::number(x[i]), QString::number(y[i]));
        }
        ShowActive();
        QTest::keyClick(&Form(), Qt::Key_G, Qt::ControlModifier);
        Window = Form().findChild<TChartWindow*>();
        EXPECT_NE(Window, nullptr);
        Window->resize(900, 640);
        QCoreApplication::processEvents();
        return *Window;
    }
    QPointF MarkerOf(std::size_t Index) const {
        const TChartView view = Window->View();
        const TChartGeometry g = Window->Geometry();
        return {g.PixelX(view.X[Index]), g.PixelY(view.Y[Index])};
    }
    TChartWindow* Window = nullptr;
};

TEST_F(TInfluenceWindowTest, TheLayerMarksTheThirdItemWithItsReasons) {
    TChartWindow& w = Anscombe();
    EXPECT_TRUE(w.View().Influential.empty());
    w.Bar->InfluenceAction->setChecked(true);
    const TChartView view = w.View();
    ASSERT_EQ(view.Influential.size(), 1U);
    const TInfluentialItem& third = view.Influential.front();
    EXPECT_EQ(third.Index, 2U);
    EXPECT_TRUE(third.Cook && third.Residual);
    EXPECT_EQ(w.Influence->HintAt(MarkerOf(2)),
              u"Bod 3:\n• Cookova vzdálenost D = 1.39 > 4/n = 0.36: bez něj by přímka vyšla znatelně jinak.\n"
              u"• Standardizované reziduum r = 3.00: leží od přímky dál než dvě směrodatné odchylky."_s);
    // An item that is not marked has no hint.
    EXPECT_EQ(w.Influence->HintAt(MarkerOf(0)), QString());
    w.Bar->InfluenceAction->setChecked(false);
    EXPECT_EQ(w.Influence->HintAt(MarkerOf(2)), QString());
}

TEST_F(TInfluenceWindowTest, LeavingOutAPointChangesNothingButThePicture) {
    TChartWindow& w = Anscombe();
    const auto before = std::make_unique<TItemList>(ItemList);
    const TFitResult fit = FitResult;
    const QImage mainChart = Form().ChartSurface();
    const QString memo = MemoTextOf(Form());
    const std::unique_ptr<QMenu> menu(w.Influence->MenuAt(MarkerOf(2)));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), u"Co když bod 3 vynecháme (V)"_s);
    menu->actions()[0]->trigger();
    const TChartView view = w.View();
    ASSERT_TRUE(view.LeftOut);
    EXPECT_EQ(view.LeftOut->Index, 2U);
    EXPECT_TRUE(view.LeftOut->Ok);
    EXPECT_NEAR(view.LeftOut->A, 0.3453896, 1e-7);
    EXPECT_NEAR(view.LeftOut->B, 4.0056494, 1e-7);
    // The full line stays the chart's and the main window's.
    EXPECT_TRUE(SameBits(view.Fit, fit));
    EXPECT_TRUE(SameBits(*before, ItemList));
    EXPECT_TRUE(SameBits(FitResult, fit));
    EXPECT_EQ(Form().ChartSurface(), mainChart);
    EXPECT_EQ(MemoTextOf(Form()), memo);
    EXPECT_TRUE(Dialogs.Boxes.empty());

    // Away from the points the menu only brings every point back.
    const std::unique_ptr<QMenu> away(w.Influence->MenuAt(QPointF(2, 2)));
    ASSERT_TRUE(away);
    ASSERT_EQ(away->actions().size(), 1);
    EXPECT_EQ(away->actions()[0]->text(), u"Zobrazit přímku se všemi body"_s);
    away->actions()[0]->trigger();
    EXPECT_FALSE(w.View().LeftOut);
    EXPECT_EQ(w.Influence->MenuAt(QPointF(2, 2)), nullptr);

    // V asks the same of the current item, and again brings it back.
    w.Area->setFocus();
    QTest::keyClick(w.Area, Qt::Key_V);
    ASSERT_TRUE(w.View().LeftOut);
    EXPECT_EQ(w.View().LeftOut->Index, static_cast<std::size_t>(ItemList.Current - 1));
    QTest::keyClick(w.Area, Qt::Key_V);
    EXPECT_FALSE(w.View().LeftOut);
    EXPECT_TRUE(SameBits(*before, ItemList));

    // A change of the items answers the question anew: it goes.
    w.Influence->LeaveOut(2);
    SaveItemAt(1, u"10"_s, u"7,5"_s);
    EXPECT_FALSE(w.View().LeftOut);
}

TEST_F(TInfluenceWindowTest, TheParabolaHasItsMinimumAtTheBestLineAndFollowsTheOwnLine) {
    TChartWindow& w = Anscombe();
    w.Bar->ParabolaAction->setChecked(true);
    EXPECT_FALSE(w.Parabola->isVisible()); // only beside the own line
    w.Bar->OwnLineAction->setChecked(true);
    EXPECT_TRUE(w.Parabola->isVisible());
    w.SetOwnLine(0.25, 4.0);
    const std::vector<TParabolaView> views = w.Parabola->Views();
    ASSERT_EQ(views.size(), 2U);
    const TChartView view = w.View();
    EXPECT_EQ(views[0].Best, view.Fit.Slope);
    EXPECT_EQ(views[1].Best, view.Fit.Intercept);
    // S of the best line at the minimum of both; the own line's point on each curve.
    double sse = 0;
    for (std::size_t i = 0; i < view.X.size(); ++i) {
        const double e = view.Y[i] - view.Fit.Slope * view.X[i] - view.Fit.Intercept;
        sse += e * e;
    }
    for (const TParabolaView& p : views) {
        SCOPED_TRACE(p.Name.toStdString());
        EXPECT_NEAR(p.BestS, sse, 1e-12 * sse);
        EXPECT_LT(p.S(p.Best), p.S(p.Best + 0.01));
        EXPECT_LT(p.S(p.Best), p.S(p.Best - 0.01));
    }
    EXPECT_DOUBLE_EQ(views[0].Own, 0.25);
    EXPECT_DOUBLE_EQ(views[1].Own, 4.0);
    EXPECT_EQ(views[0].Caption, u"S podle sklonu a (b nejlepší pro každé a)"_s);
    EXPECT_EQ(views[1].Caption, u"S podle úseku b (a nejlepší, pevné)"_s);
    // Its minimum would give the best line away.
    w.Bar->HideBestAction->setChecked(true);
    EXPECT_TRUE(w.Parabola->Views().empty());
    w.Bar->HideBestAction->setChecked(false);
    w.Bar->OwnLineAction->setChecked(false);
    EXPECT_FALSE(w.Parabola->isVisible());
}

} // namespace
