#include "app/chartwindow/ChartWindow.h"

#include "app/chartwindow/ChartBar.h"
#include "app/chartwindow/InfluenceControl.h"
#include "app/chartwindow/ParabolaPane.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "chart/Shown.h"
#include "document/Document.h"
#include "model/NumberEntry.h"
#include "stats/Statistics.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The intervals at the document's level, over the whole x axis. A fault of the statistics leaves
// the bands out; the fit itself stands.
void AddBands(TChartView& View, std::shared_ptr<const TStatistics> Stats) {
    View.Bands = [stats = std::move(Stats)](double X) {
        try {
            const TPrediction p = Predict(*stats, X);
            return TBandEdges{p.CiLo, p.CiHi, p.PiLo, p.PiHi};
        } catch (const EFloatingPointError&) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            return TBandEdges{none, none, none, none};
        }
    };
}

} // namespace

TChartArea::TChartArea(TChartWindow& Window) : Owner(Window) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 220);
}

// Painted straight onto the window's surface, so lines and text stay sharp at any device pixel
// ratio.
void TChartArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintClassChart(painter, Owner.View(), QSizeF(size()));
}

void TChartArea::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Guarded(Owner.Dialogs, [this, Event] { Owner.Press(Event->position()); });
}

void TChartArea::mouseMoveEvent(QMouseEvent* Event) {
    if (Owner.Dragging())
        Guarded(Owner.Dialogs, [this, Event] { Owner.MoveTo(Event->position()); });
}

void TChartArea::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Guarded(Owner.Dialogs, [this] { Owner.Release(); });
}

void TChartArea::keyPressEvent(QKeyEvent* Event) {
    const int key = Event->key();
    Guarded(Owner.Dialogs, [this, key] {
        switch (key) {
        case Qt::Key_Escape:
            Owner.CancelDrag();
            break;
        case Qt::Key_Tab:
            Owner.StepCurrent(1);
            break;
        case Qt::Key_Backtab:
            Owner.StepCurrent(-1);
            break;
        case Qt::Key_Left:
            Owner.MoveCurrent(-1, 0);
            break;
        case Qt::Key_Right:
            Owner.MoveCurrent(1, 0);
            break;
        case Qt::Key_Up:
            Owner.MoveCurrent(0, 1);
            break;
        case Qt::Key_Down:
            Owner.MoveCurrent(0, -1);
            break;
        default:
            break;
        }
    });
    if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Left &&
        key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        QWidget::keyPressEvent(Event);
}

// Tab belongs to the points while the chart has the focus.
bool TChartArea::focusNextPrevChild(bool) {
    return false;
}

TChartWindow::TChartWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    setWindowTitle(u"Graf regrese"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The area first, so that it takes the focus when the window opens.
    Area = new TChartArea(*this);
    Bar = new TChartBar(this);
    layout->addWidget(Bar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(Area, 1);
    Parabola = new TParabolaPane(*this);
    row->addWidget(Parabola);
    layout->addLayout(row, 1);
    Influence = new TInfluenceControl(*this, *Parabola);
    ConnectBar();

    const QByteArray geometry = ProgramSettings()->value(u"ChartWindow/Geometry"_s).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        const QRect screen =
            (Parent && Parent->screen() ? Parent->screen() : QGuiApplication::primaryScreen())
                ->availableGeometry();
        resize(screen.size() * 2 / 3);
        move(screen.center() - rect().center());
    }

    for (auto change : {&TDocument::ItemsChanged, &TDocument::FitChanged})
        connect(&Document, change, this, [this] {
            // The list changed under a drag (another window's command): the copy is stale.
            Drag.Cancel();
            Refresh();
        });
    for (auto change : {&TDocument::CurrentChanged, &TDocument::ModeChanged, &TDocument::FileChanged})
        connect(&Document, change, this, [this] { Refresh(); });
}

TChartWindow::~TChartWindow() = default;

void TChartWindow::ConnectBar() {
    connect(Bar, &TChartBar::LayersSwitched, this, [this] {
        Layers = Bar->Layers();
        ShowOwnLineFields();
        Refresh();
    });
    connect(Bar, &TChartBar::OwnLineTyped, this, [this] {
        const ParseOutcome a = ParseNumber(Bar->SlopeText().toStdU16String(), Document.DecimalSeparator);
        const ParseOutcome b = ParseNumber(Bar->InterceptText().toStdU16String(), Document.DecimalSeparator);
        if (a.Status == ParseStatus::Accepted && b.Status == ParseStatus::Accepted)
            SetOwnLine(a.Value, b.Value);
        else
            ShowOwnLineFields();
    });
    connect(Bar, &TChartBar::PictureAsked, this,
            [this](TPictureKind Kind) { Guarded(Dialogs, [this, Kind] { SavePicture(Kind); }); });
    connect(Bar, &TChartBar::CopyAsked, this, [this] { Guarded(Dialogs, [this] { CopyPicture(); }); });
    connect(Bar, &TChartBar::ProtocolAsked, this, [this] { Guarded(Dialogs, [this] { SaveProtocol(); }); });
    ShowOwnLineFields();
}

// Only with a fit of the items can the bands be drawn; they come with the statistics, the
// document's, or while a point is dragged, those of the dragged copy, computed once a move.
TChartView TChartWindow::View() const {
    TChartView view;
    const TItemList* dragged = Drag.List();
    const TItemList& list = dragged ? *dragged : Document.Items();
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.Current = list.Current - 1;
    view.ThroughOrigin = Document.ThroughOrigin();
    view.Level = Document.Level();
    if (dragged) {
        view.Fit = Drag.Fit();
        view.HasFit = Drag.FitOk();
    } else {
        view.Fit = Document.Fit();
        view.HasFit = list.Count > 0;
    }
    if (view.HasFit && (Layers.ConfidenceBand || Layers.PredictionBand))
        if (std::shared_ptr<const TStatistics> stats = BandStatistics())
            AddBands(view, std::move(stats));
    view.Layers = Layers;
    if (view.HasFit)
        Influence->Apply(view, BandStatistics());
    if (Drag.Active()) {
        view.FixedX = Drag.FixedX();
        view.FixedY = Drag.FixedY();
    }
    view.Own = Own;
    if (view.ThroughOrigin)
        view.Own.First = QPointF(0.0, 0.0);
    view.Separator = Document.DecimalSeparator;
    if (!Document.TitleX().isEmpty())
        view.TitleX = Document.TitleX();
    if (!Document.TitleY().isEmpty())
        view.TitleY = Document.TitleY();
    return view;
}

std::shared_ptr<const TStatistics> TChartWindow::BandStatistics() const {
    try {
        return Drag.List() ? Drag.Statistics() : Document.Statistics();
    } catch (const EFloatingPointError&) {
        return nullptr;
    }
}

TChartGeometry TChartWindow::Geometry() const {
    return ChartGeometry(View(), QSizeF(Area->size()));
}

void TChartWindow::Refresh() {
    if (Layers.OwnLine && !OwnPlaced) {
        Own = DefaultOwnLine(View(), Geometry());
        OwnPlaced = true;
        ShowOwnLineFields();
    }
    Area->update();
}

void TChartWindow::ShowOwnLineFields() {
    if (Layers.OwnLine && !OwnPlaced) {
        Own = DefaultOwnLine(View(), Geometry());
        OwnPlaced = true;
    }
    const TChartView view = View();
    Bar->ShowOwnLine(Shown(view.Own.Slope(), Document.DecimalSeparator),
                     Shown(view.Own.Intercept(), Document.DecimalSeparator), Layers.OwnLine,
                     Layers.OwnLine && !view.ThroughOrigin);
}

void TChartWindow::SetOwnLine(double Slope, double Intercept) {
    const TChartGeometry g = Geometry();
    const double span = g.XAxis.Max - g.XAxis.Min;
    const double x1 = g.XAxis.Min + 0.2 * span, x2 = g.XAxis.Min + 0.8 * span;
    const double b = Document.ThroughOrigin() ? 0.0 : Intercept;
    Own = {QPointF(x1, Slope * x1 + b), QPointF(x2, Slope * x2 + b)};
    OwnPlaced = true;
    ShowOwnLineFields();
    Area->update();
}

void TChartWindow::Press(QPointF At) {
    Area->setFocus();
    const TChartView view = View();
    if (Drag.Press(At, view, ChartGeometry(view, QSizeF(Area->size()))))
        Area->update();
}

void TChartWindow::MoveTo(QPointF At) {
    if (!Drag.Active())
        return;
    if (Drag.MoveTo(At, Geometry(), Own))
        ShowOwnLineFields();
    Area->update();
}

void TChartWindow::Release() {
    if (!Drag.Active())
        return;
    Drag.Release();
    Area->update();
}

void TChartWindow::CancelDrag() {
    Drag.Cancel();
    Area->update();
}

// Saved as "Uložit položku" saves the values its fields show.
void TChartWindow::SaveItemValues(std::int32_t Index, double X, double Y) {
    const char16_t sep = Document.DecimalSeparator;
    Document.SaveItem(Index, AsShown(X, sep), AsShown(Y, sep));
}

void TChartWindow::StepCurrent(int Direction) {
    const TItemList& items = Document.Items();
    if (items.Count < 1 || Drag.Active())
        return;
    const std::int32_t n = items.Count;
    Document.SetCurrent(((items.Current - 1 + Direction) % n + n) % n + 1);
    Area->update();
}

void TChartWindow::MoveCurrent(int Dx, int Dy) {
    const TItemList& items = Document.Items();
    const std::int32_t k = items.Current;
    if (k < 1 || Drag.Active())
        return;
    const TChartGeometry g = Geometry();
    const double x = Dx == 0 ? items.X[k] : SnapToStep(items.X[k] + Dx * g.XAxis.Step / 100.0, g.XAxis);
    const double y = Dy == 0 ? items.Y[k] : SnapToStep(items.Y[k] + Dy * g.YAxis.Step / 100.0, g.YAxis);
    SaveItemValues(k, x, y);
}

void TChartWindow::SavePicture(TPictureKind Kind) {
    Exporter.SavePicture(Kind, View(), Area->size());
}

void TChartWindow::CopyPicture() {
    Exporter.CopyPicture(View(), Area->size());
}

void TChartWindow::SaveProtocol() {
    Exporter.SaveProtocol(View());
}

void TChartWindow::closeEvent(QCloseEvent* Event) {
    Drag.Cancel();
    QWidget::closeEvent(Event);
}

void TChartWindow::hideEvent(QHideEvent* Event) {
    ProgramSettings()->setValue(u"ChartWindow/Geometry"_s, saveGeometry());
    QWidget::hideEvent(Event);
}
