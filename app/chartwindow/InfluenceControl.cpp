/*
 * Adds the influence marks and the line without one chosen item to the chart's view, and handles
 * the menu, hint and key events of the chart area. The event filter turns a menu choice or V into
 * a new value of Left and asks for a repaint; nothing is fitted at that moment. The line is worked
 * out when Apply next gets a filled view. Left holds the question and Cached its last answer, and
 * both go when the items, the mode or the file change.
 */
#include "app/chartwindow/InfluenceControl.h"

#include "app/chartwindow/ChartBar.h"
#include "app/chartwindow/ChartWindow.h"
#include "app/chartwindow/ParabolaPane.h"
#include "app/shared/Dialogs.h"
#include "classchart/InfluenceLayer.h"
#include "document/Document.h"
#include "stats/Influence.h"
#include "stats/Statistics.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

// Cook and Standardised run parallel to the items, so i is both the place in these arrays and the
// item's index from 0. The result is in ascending order and leaves out unmarked items, so a place
// in it is not an item index.
std::vector<TInfluentialItem> InfluentialItems(const TInfluence& Influence) {
    std::vector<TInfluentialItem> items;
    for (std::size_t i = 0; i < Influence.Cook.size(); ++i) {
        const TInfluenceMark mark = MarkOf(Influence, i);
        if (mark.Any())
            items.push_back({i, mark.Cook, mark.Residual, Influence.Cook[i], Influence.Standardised[i]});
    }
    return items;
}

// The window is the QObject parent and deletes this object. Its Area and Bar must exist before
// this runs, since both are used here.
TInfluenceControl::TInfluenceControl(TChartWindow& Window, TParabolaPane& Pane)
    : QObject(&Window), Owner(Window), Parabola(Pane) {
    Owner.Area->installEventFilter(this);
    // A question about the items as they were: any change of them, the mode or the file ends it.
    for (auto change : {&TDocument::ItemsChanged, &TDocument::ModeChanged, &TDocument::FileChanged})
        connect(&Owner.Document, change, this, [this] {
            Left.reset();
            Cached.reset();
        });
    // The pane needs both switches: turning off either the own line or the parabola hides it.
    // Until the first switch it stays hidden, as its constructor leaves it.
    connect(Owner.Bar, &TChartBar::LayersSwitched, this, [this] {
        const TChartLayers layers = Owner.Bar->Layers();
        Parabola.setVisible(layers.OwnLine && layers.Parabola);
    });
}

// View must already hold its points, origin flag and fit, because the line and the cache key are
// taken from them. The method is const but refills Cached, which is mutable for this purpose.
void TInfluenceControl::Apply(TChartView& View, const std::shared_ptr<const TStatistics>& Stats) const {
    // Residuals belong to items by index, so statistics of another number of items give no marks.
    if (View.Layers.Influence && Stats && Stats->Residuals.size() == View.X.size())
        View.Influential = InfluentialItems(ComputeInfluence(View.X, *Stats));
    if (!Left || *Left >= View.X.size())
        return;
    const std::size_t k = *Left;
    // The key holds the left out point, the count and the fit of all items instead of every
    // coordinate. A NaN in it never equals itself, so the line is then computed on each call.
    const bool same = Cached && Cached->Index == k && Cached->Count == View.X.size() &&
                      Cached->Origin == View.ThroughOrigin && Cached->X == View.X[k] &&
                      Cached->Y == View.Y[k] && Cached->Slope == View.Fit.Slope &&
                      Cached->Intercept == View.Fit.Intercept;
    if (!same) {
        const TLineWithout without = LineWithout(View.X, View.Y, View.ThroughOrigin, k);
        // A failed computation is kept as well, with its Ok flag, and is not tried again while the
        // key holds.
        Cached = TCache{k,
                        View.X.size(),
                        View.ThroughOrigin,
                        View.X[k],
                        View.Y[k],
                        View.Fit.Slope,
                        View.Fit.Intercept,
                        {k, without.Ok, without.A, without.B, without.RSquared}};
    }
    View.LeftOut = Cached->Line;
}

void TInfluenceControl::LeaveOut(std::size_t Index) {
    Left = Index;
    Changed();
}

void TInfluenceControl::ShowAll() {
    Left.reset();
    Changed();
}

void TInfluenceControl::Changed() {
    Owner.Area->update();
}

// Distances are compared squared, in pixels of the area. With Unit 1 the limit is 100: an item 6
// and 8 pixels off gives 36 + 64 = 100 and still counts, then one 3 and 4 off gives 25 and
// replaces it. At equal distance the later item wins.
std::optional<std::size_t> TInfluenceControl::ItemAt(QPointF At) const {
    const TChartView view = Owner.View();
    const TChartGeometry g = ChartGeometry(view, QSizeF(Owner.Area->size()));
    const double reach = 10.0 * g.Unit;
    std::optional<std::size_t> found;
    double nearest = reach * reach;
    for (std::size_t i = 0; i < view.X.size(); ++i) {
        const double dx = g.PixelX(view.X[i]) - At.x(), dy = g.PixelY(view.Y[i]) - At.y();
        if (dx * dx + dy * dy <= nearest) {
            nearest = dx * dx + dy * dy;
            found = i;
        }
    }
    return found;
}

QMenu* TInfluenceControl::MenuAt(QPointF At) {
    const std::optional<std::size_t> item = ItemAt(At);
    if (!item && !Left)
        return nullptr;
    // The area is the menu's parent, so the menu goes with it at the latest.
    auto* menu = new QMenu(Owner.Area);
    if (item) {
        const std::size_t k = *item;
        QAction* leave = menu->addAction(u"Co když bod %1 vynecháme (V)"_s.arg(k + 1));
        leave->setCheckable(true);
        leave->setChecked(Left == k);
        // On is the state after the click: ticking another point moves the question to it,
        // unticking the one left out brings it back.
        connect(leave, &QAction::triggered, this, [this, k](bool On) { On ? LeaveOut(k) : ShowAll(); });
    }
    if (Left) {
        QAction* all = menu->addAction(u"Zobrazit přímku se všemi body"_s);
        connect(all, &QAction::triggered, this, [this] { ShowAll(); });
    }
    return menu;
}

QString TInfluenceControl::HintAt(QPointF At) const {
    // Tested first, so that no view is built for a hint while the layer is off.
    if (!Owner.Layers.Influence)
        return {};
    const std::optional<std::size_t> item = ItemAt(At);
    if (!item)
        return {};
    const TChartView view = Owner.View();
    for (const TInfluentialItem& marked : view.Influential)
        if (marked.Index == *item)
            return InfluenceHint(marked, view.X.size(), Owner.Document.DecimalSeparator);
    return {};
}

// Returning true keeps an event from the area. The context menu and the tooltip end here even when
// there is nothing to show; other keys and painting go on.
bool TInfluenceControl::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(Event);
        Guarded(Owner.Dialogs, [this, e] {
            if (QMenu* menu = MenuAt(e->pos())) {
                // The chosen action runs inside exec, which returns once the menu has closed;
                // deleteLater then leaves the deletion to the event loop.
                menu->exec(e->globalPos());
                menu->deleteLater();
            }
        });
        return true;
    }
    case QEvent::ToolTip: {
        auto* e = static_cast<QHelpEvent*>(Event);
        const QString hint = HintAt(e->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(e->globalPos(), hint, Owner.Area);
        return true;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(Event);
        // Only a plain V counts: with Ctrl, Shift or Alt the key goes on to the area.
        if (e->key() != Qt::Key_V || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        const std::int32_t current = Owner.Document.Items().Current;
        // Current counts from 1, the index from 0: item 3 gives k = 2. V on the item already left
        // out restores it.
        if (current >= 1) {
            const auto k = static_cast<std::size_t>(current - 1);
            Left == k ? ShowAll() : LeaveOut(k);
        }
        return true;
    }
    case QEvent::Paint:
        // The pane follows every redraw of the chart: the own line moved, an item dragged.
        if (Parabola.isVisible())
            Parabola.update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}
