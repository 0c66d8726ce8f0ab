#include "app/chartwindow/ChartWindow.h"

#include "app/activities/ActivitiesMenu.h"
#include "app/activities/ActivityView.h"
#include "app/activities/RepeatedLines.h"
#include "app/chartwindow/ChartBar.h"
#include "app/chartwindow/ChartModel.h"
#include "app/chartwindow/InfluenceControl.h"
#include "app/chartwindow/ModelBar.h"
#include "app/chartwindow/ParabolaPane.h"
#include "app/exampleswindow/ExamplesWindow.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "app/shared/ItemFiles.h"
#include "app/shared/SideWindow.h"
#include "app/sheetswindow/WorksheetsDialog.h"
#include "chart/Shown.h"
#include "document/Document.h"
#include "model/NumberEntry.h"
#include "stats/ModelFit.h"
#include "stats/Statistics.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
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

// The statistics window's prediction, on the line the chart shows; one that cannot be computed is
// left out.
void AddPrediction(TChartView& View, const TStatistics& Stats, double X) {
    try {
        const TPrediction p = Predict(Stats, X);
        if (std::isfinite(p.Y))
            View.Prediction = TPredictionMark{X, p.Y, p.CiLo, p.CiHi, p.PiLo, p.PiHi};
    } catch (const EFloatingPointError&) {
    }
}

} // namespace

// A child of the window from the start, so that it comes first in the focus chain and has the
// focus when the window opens.
TChartArea::TChartArea(TChartWindow& Window) : QWidget(&Window), Owner(Window) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 220);
    setAccessibleName(u"Graf regrese"_s);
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
    const bool fine = Event->modifiers().testFlag(Qt::ShiftModifier);
    const bool held = Owner.Holding();
    bool taken = true;
    Guarded(Owner.Dialogs, [&] {
        switch (key) {
        case Qt::Key_Escape:
            Owner.CancelDrag();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (held)
                Owner.PutDown();
            else
                Owner.PickUp();
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // A presentation clicker sends arrows: with nothing picked up they move nothing.
            if (held)
                Owner.StepHeld(key == Qt::Key_Left    ? -1
                               : key == Qt::Key_Right ? 1
                                                      : 0,
                               key == Qt::Key_Down ? -1
                               : key == Qt::Key_Up ? 1
                                                   : 0,
                               fine);
            taken = held;
            break;
        // Ctrl+Tab leaves the chart at once, past its points.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            QWidget::focusNextPrevChild(key == Qt::Key_Tab && !fine);
            break;
        default:
            taken = false;
            break;
        }
    });
    if (!taken)
        QWidget::keyPressEvent(Event);
}

// A point held from the keyboard is not left held behind the user's back.
void TChartArea::focusOutEvent(QFocusEvent* Event) {
    if (Owner.Holding())
        Guarded(Owner.Dialogs, [this] { Owner.CancelDrag(); });
    QWidget::focusOutEvent(Event);
}

// Tab steps through the points and then on through the window, so the bar is reached too.
bool TChartArea::focusNextPrevChild(bool Next) {
    bool stepped = false;
    Guarded(Owner.Dialogs, [this, Next, &stepped] { stepped = Owner.StepCurrent(Next ? 1 : -1); });
    return stepped || QWidget::focusNextPrevChild(Next);
}

TChartWindow::TChartWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    ShowDocumentInTitle(*this, u"Graf regrese"_s, Document);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The area first, so that it takes the focus when the window opens.
    Area = new TChartArea(*this);
    Bar = new TChartBar(this);
    ModelRow = new TModelBar(Document, Dialogs, this);
    HoldNote = new QLabel(this);
    HoldNote->setObjectName(u"HoldNote"_s);
    HoldNote->setWordWrap(true);
    HoldNote->setMargin(6);
    HoldNote->setAutoFillBackground(true);
    QPalette note = HoldNote->palette();
    note.setColor(QPalette::Window, QColor(0xff, 0xf2, 0xb3));
    note.setColor(QPalette::WindowText, Qt::black);
    HoldNote->setPalette(note);
    HoldNote->hide();
    layout->addWidget(Bar);
    layout->addWidget(ModelRow);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(Area, 1);
    Parabola = new TParabolaPane(*this);
    row->addWidget(Parabola);
    layout->addLayout(row, 1);
    layout->addWidget(HoldNote);
    Influence = new TInfluenceControl(*this, *Parabola);
    ConnectBar();
    auto* activities = new QToolButton(Bar);
    activities->setText(u"Akt&ivity"_s);
    activities->setAutoRaise(true);
    activities->setPopupMode(QToolButton::InstantPopup);
    activities->setMenu(CreateActivitiesMenu(*this, Document, Dialogs));
    Bar->layout()->addWidget(activities);
    connect(&TRepeatedLines::Of(Document), &TRepeatedLines::Changed, Area, qOverload<>(&QWidget::update));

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
            KeepHandlesInside();
            Refresh();
        });
    for (auto change : {&TDocument::CurrentChanged, &TDocument::ModeChanged, &TDocument::FileChanged,
                        &TDocument::PredictionChanged, &TDocument::ModelChanged})
        connect(&Document, change, this, [this] { Refresh(); });
    connect(&Document, &TDocument::DigitsChanged, this, [this] {
        ShowOwnLineFields();
        Refresh();
    });
    // New data, a new line to guess: the old one may lie far off the new items' axes.
    connect(&Document, &TDocument::CommandDone, this, [this](TItemCommand Command) {
        if (Command == TItemCommand::Open || Command == TItemCommand::Paste ||
            Command == TItemCommand::RemoveAll) {
            OwnPlaced = false;
            Refresh();
        }
    });
    connect(ModelRow, &TModelBar::AxesSwitched, this, [this] { Refresh(); });
}

// The area goes first, while the window is whole: the focus leaving it as the window's children
// go would otherwise call into a window already half destroyed.
TChartWindow::~TChartWindow() {
    delete Area;
}

void TChartWindow::ConnectBar() {
    connect(Bar, &TChartBar::LayersSwitched, this, [this] {
        Layers = Bar->Layers();
        ShowOwnLineFields();
        Refresh();
    });
    connect(Bar, &TChartBar::OwnLineTyped, this, [this] {
        // The chart's own minus sign, copied from its legend, reads as a minus too.
        const auto read = [this](QString Text) {
            return ParseNumber(Text.replace(QChar(0x2212), u'-').toStdU16String(), Document.DecimalSeparator);
        };
        const ParseOutcome a = read(Bar->SlopeText());
        const ParseOutcome b = read(Bar->InterceptText());
        if (a.Status == ParseStatus::Accepted && b.Status == ParseStatus::Accepted)
            SetOwnLine(a.Value, b.Value);
        else
            ShowOwnLineFields();
    });
    connect(Bar, &TChartBar::PictureAsked, this,
            [this](TPictureKind Kind) { Guarded(Dialogs, [this, Kind] { SavePicture(Kind); }); });
    connect(Bar, &TChartBar::CopyAsked, this, [this] { Guarded(Dialogs, [this] { CopyPicture(); }); });
    connect(Bar, &TChartBar::ProtocolAsked, this,
            [this](bool Key) { Guarded(Dialogs, [this, Key] { SaveProtocol(Key); }); });
    connect(Bar, &TChartBar::WorksheetsAsked, this,
            [this] { Guarded(Dialogs, [this] { OpenWorksheets(); }); });
    connect(Bar, &TChartBar::ExamplesAsked, this, [this] {
        Guarded(Dialogs, [this] {
            ShowSideWindow<TExamplesWindow>(parentWidget() ? *parentWidget() : *this, Document, Dialogs);
        });
    });
    ShowOwnLineFields();
}

// Only with a fit of the items can the bands be drawn; they come with the statistics, the
// document's, or while a point is dragged, those of the dragged copy, computed once a move.
TChartView TChartWindow::View() const {
    TChartView view = DocumentView(Document);
    const TItemList* dragged = Drag.List();
    const TItemList& list = dragged ? *dragged : Document.Items();
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.Current = list.Current - 1;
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
    view.Digits = Document.ShownDigits();
    if (view.HasFit && Document.PredictionX())
        if (std::shared_ptr<const TStatistics> stats = BandStatistics())
            AddPrediction(view, *stats, *Document.PredictionX());
    view.Faint = TRepeatedLines::Of(Document).Lines();
    view.Own = Own;
    if (view.ThroughOrigin)
        view.Own.First = QPointF(0.0, 0.0);
    if (Document.Model() != TModel::Line)
        ApplyModel(view, CurveFit(), ModelRow->Linearised());
    return view;
}

// The document's, or while a point is dragged, that of the dragged copy; null after a fault.
std::shared_ptr<const TModelFit> TChartWindow::CurveFit() const {
    try {
        if (const TItemList* dragged = Drag.List())
            return std::make_shared<const TModelFit>(
                FitModel(*dragged, Document.Model(), Document.ThroughOrigin(), Document.Level()));
        return Document.ModelFit();
    } catch (const EFloatingPointError&) {
        return nullptr;
    }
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
    ShowHold();
    if (Layers.OwnLine && !OwnPlaced) {
        Own = DefaultOwnLine(View(), Geometry());
        OwnPlaced = true;
        ShowOwnLineFields();
    }
    const TChartView view = View();
    Area->setAccessibleDescription(ChartDescription(view));
    Area->update();
}

// Other items give other axes: the line stays, its handles come back into view.
void TChartWindow::KeepHandlesInside() {
    if (!Layers.OwnLine || !OwnPlaced)
        return;
    const TChartGeometry g = Geometry();
    if (!HandlesInside(Own, g, Document.ThroughOrigin())) {
        Own = HandlesKeptInside(Own, g, Document.ThroughOrigin());
        ShowOwnLineFields();
    }
}

void TChartWindow::ShowOwnLineFields() {
    if (Layers.OwnLine && !OwnPlaced) {
        Own = DefaultOwnLine(View(), Geometry());
        OwnPlaced = true;
    }
    const TChartView view = View();
    const int digits = Document.ShownDigits();
    Bar->ShowOwnLine(Shown(view.Own.Slope(), Document.DecimalSeparator, digits),
                     Shown(view.Own.Intercept(), Document.DecimalSeparator, digits), Layers.OwnLine,
                     Layers.OwnLine && !view.ThroughOrigin, digits);
    Area->setAccessibleDescription(ChartDescription(view));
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

void TChartWindow::ShowHold() {
    if (Drag.Held())
        HoldNote->setText(u"Bod %1 je zvednutý: šipky jím posouvají (se Shiftem jemně), Enter ho položí, "
                          u"Esc ho vrátí."_s.arg(Drag.Index()));
    HoldNote->setVisible(Drag.Held());
}

void TChartWindow::Press(QPointF At) {
    // A press of the pointer ends a hold from the keyboard: the point goes back.
    if (Drag.Held())
        CancelDrag();
    Area->setFocus();
    TChartView view = View();
    // In the linearised axes a point shows ln y, not a value to save: only the own line moves.
    if (ModelRow->Linearised())
        view.X = view.Y = {};
    if (Drag.Press(At, view, ChartGeometry(view, QSizeF(Area->size()))))
        Area->update();
}

void TChartWindow::MoveTo(QPointF At) {
    if (!Drag.Active() || Drag.Held())
        return;
    const TOwnLine before = Own;
    const TChartGeometry g = Geometry();
    if (Drag.MoveTo(At, g, Own)) {
        // The handle stays on the axes and stops at round values of the shown digits.
        const int digits = Document.ShownDigits();
        const auto round = [&](QPointF P) {
            return QPointF(SnapToDigits(std::clamp(P.x(), g.XAxis.Min, g.XAxis.Max), g.XAxis, digits),
                           SnapToDigits(std::clamp(P.y(), g.YAxis.Min, g.YAxis.Max), g.YAxis, digits));
        };
        if (Own.First != before.First)
            Own.First = round(Own.First);
        if (Own.Second != before.Second)
            Own.Second = round(Own.Second);
        ShowOwnLineFields();
    }
    Area->update();
}

void TChartWindow::Release() {
    if (!Drag.Active() || Drag.Held())
        return;
    Drag.Release();
    Area->update();
}

void TChartWindow::CancelDrag() {
    Drag.Cancel();
    ShowHold();
    Area->update();
}

void TChartWindow::PickUp() {
    // In the linearised axes a point shows ln y, not a value to save.
    if (Drag.Active() || ModelRow->Linearised() || !Drag.PickUp(Document.Items().Current, Geometry()))
        return;
    ShowHold();
    Area->update();
}

void TChartWindow::StepHeld(int Dx, int Dy, bool Fine) {
    Drag.Step(Dx, Dy, Fine);
    Area->update();
}

// One save, one undo step, however many steps the point was moved by.
void TChartWindow::PutDown() {
    if (!Drag.Held())
        return;
    Drag.Release();
    ShowHold();
    Area->update();
}

bool TChartWindow::StepCurrent(int Direction) {
    const TItemList& items = Document.Items();
    const std::int32_t next = items.Current + Direction;
    if (Drag.Active() || next < 1 || next > items.Count)
        return false;
    Document.SetCurrent(next);
    Area->update();
    return true;
}

void TChartWindow::SavePicture(TPictureKind Kind) {
    Exporter.SavePicture(Kind, View(), Area->size());
}

void TChartWindow::CopyPicture() {
    Exporter.CopyPicture(View(), Area->size());
}

void TChartWindow::SaveProtocol(bool Key) {
    Exporter.SaveProtocol(View(), Key, Document.ShownDigits());
}

void TChartWindow::OpenWorksheets() {
    if (!Worksheets)
        Worksheets = new TWorksheetsDialog(Dialogs, this);
    Worksheets->show();
    Worksheets->raise();
    Worksheets->activateWindow();
}

void TChartWindow::closeEvent(QCloseEvent* Event) {
    Drag.Cancel();
    QWidget::closeEvent(Event);
}

void TChartWindow::hideEvent(QHideEvent* Event) {
    ProgramSettings()->setValue(u"ChartWindow/Geometry"_s, saveGeometry());
    QWidget::hideEvent(Event);
}
