/*
 * Describes the sum of squares S as one or two small curves and paints them under each other.
 * Views takes the window's current view and statistics anew for each paint and stores nothing, so
 * the pane is right whenever it is repainted. An empty result means a message is drawn in place of
 * the curves.
 */
#include "app/chartwindow/ParabolaPane.h"

#include "app/chartwindow/ChartWindow.h"
#include "document/Document.h"
#include "stats/Influence.h"
#include "stats/Statistics.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Three standard errors each way, where S has grown to ten times its least value; a perfect fit
// shows half the value each way.
double HalfWidth(double Sse, double Spread, double Best) {
    // S grows by Spread times the squared distance from the best value. With Sse 4 and Spread 16
    // the half width is 3 · 0.5 = 1.5, which adds 16 · 2.25 = 36 and gives S = 40.
    if (Sse > 0.0 && Spread > 0.0)
        return 3.0 * std::sqrt(Sse / Spread);
    // The lower limit keeps the range from shrinking to nothing: Best 10 gives 5, Best 0 gives 1.
    return std::max(0.5 * std::fabs(Best), 1.0);
}

} // namespace

TParabolaPane::TParabolaPane(TChartWindow& Window) : QWidget(&Window), Owner(Window) {
    // Qt clears nothing under an opaque widget, so paintEvent has to fill the whole rectangle
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumWidth(300);
    setMaximumWidth(380);
    hide();
}

std::vector<TParabolaView> TParabolaPane::Views() const {
    std::vector<TParabolaView> views;
    const TChartView view = Owner.View();
    // Its minimum is the best line: hidden with it, so that a class guesses first.
    if (!view.HasFit || view.Layers.HideBest)
        return views;
    std::shared_ptr<const TStatistics> stats = Owner.BandStatistics();
    if (!stats || stats->SlopeUndetermined || std::isnan(stats->A) || std::isnan(stats->Sse))
        return views;
    const char16_t sep = Owner.Document.DecimalSeparator;
    TParabolaView slope;
    slope.Caption = stats->Intercept ? u"S podle sklonu a (b nejlepší pro každé a)"_s
                                     : u"S podle sklonu a (přímka počátkem)"_s;
    slope.Name = u"a"_s;
    // The function holds its own share of the statistics, so it stays valid after Views has
    // returned.
    slope.S = [stats](double A) { return SOfSlope(*stats, A); };
    slope.Best = stats->A;
    slope.BestS = stats->Sse;
    slope.Own = view.Own.Slope();
    // The spread depends on what is refitted: with an intercept S rises by Sxx per unit of slope
    // squared, through the origin by the sum of x².
    slope.HalfWidth = HalfWidth(stats->Sse, stats->Intercept ? stats->Sxx : stats->SumXX, stats->A);
    slope.Separator = sep;
    views.push_back(std::move(slope));
    if (!stats->Intercept)
        return views;
    TParabolaView intercept;
    intercept.Caption = u"S podle úseku b (a nejlepší, pevné)"_s;
    intercept.Name = u"b"_s;
    intercept.S = [stats](double B) { return SOfIntercept(*stats, B); };
    intercept.Best = stats->B;
    intercept.BestS = stats->Sse;
    intercept.Own = view.Own.Intercept();
    // With the slope kept, moving b by d shifts every residual by d, and S rises by N · d².
    intercept.HalfWidth = HalfWidth(stats->Sse, static_cast<double>(stats->N), stats->B);
    intercept.Separator = sep;
    views.push_back(std::move(intercept));
    return views;
}

void TParabolaPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const std::vector<TParabolaView> views = Views();
    if (views.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignTop | Qt::TextWordWrap,
                         Owner.Layers.HideBest
                             ? u"Parabola S je skrytá spolu s nejlepší přímkou."_s
                             : u"Parabolu S nelze nakreslit: přímku těchto položek nelze určit."_s);
        return;
    }
    // Each chart a share of the height, no taller than its width.
    const double gap = 6.0;
    const double w = width() - 2.0 * gap, count = static_cast<double>(views.size());
    // Two charts in a height of 418 have three gaps, so each gets (418 - 18) / 2 = 200, or w where
    // that is less.
    const double h = std::min((height() - gap * (count + 1.0)) / count, w);
    for (std::size_t i = 0; i < views.size(); ++i) {
        painter.save();
        painter.translate(gap, gap + static_cast<double>(i) * (h + gap));
        PaintParabola(painter, views[i], QSizeF(w, h));
        painter.restore();
    }
}
