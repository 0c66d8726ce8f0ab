#include "app/chartwindow/ChartWindow.h"

#include "app/shared/Dialogs.h"
#include "app/shared/FlowLayout.h"
#include "chart/Shown.h"
#include "classchart/ChartExport.h"
#include "document/Document.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "stats/Statistics.h"
#include "stats/StatisticsTable.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QSettings Settings() {
    return QSettings(u"regrese"_s, u"regrese"_s);
}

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

// How near the pointer must come to a marker or a handle to take it, in design pixels.
constexpr double GrabRadius = 11.0;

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
    Bar = new QWidget(this);
    layout->addWidget(Bar);
    Area = new TChartArea(*this);
    layout->addWidget(Area, 1);
    BuildBar();

    const QByteArray geometry = Settings().value(u"ChartWindow/Geometry"_s).toByteArray();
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
            Drag.reset();
            Refresh();
        });
    for (auto change : {&TDocument::CurrentChanged, &TDocument::ModeChanged, &TDocument::FileChanged})
        connect(&Document, change, this, [this] { Refresh(); });
}

TChartWindow::~TChartWindow() = default;

// The layers' switches and the picture commands as tool buttons in rows that wrap, so that every
// entry stays whole and readable in a narrow window and at 1.5× or 2× (a tool bar would hide the
// last ones behind an arrow).
void TChartWindow::BuildBar() {
    auto* flow = new TFlowLayout(Bar);
    flow->setContentsMargins(4, 2, 4, 2);
    flow->setSpacing(2);
    auto button = [this, flow](QAction* Action) {
        auto* tool = new QToolButton(Bar);
        tool->setDefaultAction(Action);
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        flow->addWidget(tool);
        return tool;
    };
    struct TLayer {
        QAction*& Action;
        QString Caption;
        bool TChartLayers::*Flag;
    };
    const TLayer layers[] = {
        {ResidualsAction, u"Odchylky"_s, &TChartLayers::Residuals},
        {SquaresAction, u"Čtverce odchylek"_s, &TChartLayers::Squares},
        {ConfidenceAction, u"Pás spolehlivosti"_s, &TChartLayers::ConfidenceBand},
        {PredictionAction, u"Predikční pás"_s, &TChartLayers::PredictionBand},
        {OwnLineAction, u"Vlastní přímka"_s, &TChartLayers::OwnLine},
    };
    for (const TLayer& l : layers) {
        l.Action = new QAction(l.Caption, this);
        l.Action->setCheckable(true);
        button(l.Action);
        const auto flag = l.Flag;
        connect(l.Action, &QAction::toggled, this, [this, flag](bool On) {
            Layers.*flag = On;
            ShowOwnLineFields();
            Refresh();
        });
    }
    OwnSlopeEdit = new QLineEdit(Bar);
    OwnInterceptEdit = new QLineEdit(Bar);
    auto* ownFields = new QWidget(Bar);
    ownFields->setObjectName(u"OwnLineFields"_s);
    auto* row = new QHBoxLayout(ownFields);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(u"a ="_s, ownFields));
    row->addWidget(OwnSlopeEdit);
    row->addWidget(new QLabel(u"b ="_s, ownFields));
    row->addWidget(OwnInterceptEdit);
    for (QLineEdit* edit : {OwnSlopeEdit, OwnInterceptEdit}) {
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(u"−0,000000000"_s) + 12);
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            const ParseOutcome a =
                ParseNumber(OwnSlopeEdit->text().toStdU16String(), Document.DecimalSeparator);
            const ParseOutcome b =
                ParseNumber(OwnInterceptEdit->text().toStdU16String(), Document.DecimalSeparator);
            if (a.Status == ParseStatus::Accepted && b.Status == ParseStatus::Accepted)
                SetOwnLine(a.Value, b.Value);
            else
                ShowOwnLineFields();
        });
    }
    flow->addWidget(ownFields);

    SavePictureAction = new QAction(u"Uložit obrázek…"_s, this);
    auto* formats = new QMenu(this);
    const std::pair<QString, TPictureKind> kinds[] = {{u"PNG ve velikosti okna…"_s, TPictureKind::Png1},
                                                      {u"PNG 2× větší…"_s, TPictureKind::Png2},
                                                      {u"PNG 4× větší…"_s, TPictureKind::Png4},
                                                      {u"SVG (vektorově)…"_s, TPictureKind::Svg},
                                                      {u"PDF (vektorově)…"_s, TPictureKind::Pdf}};
    for (const auto& [caption, kind] : kinds) {
        const TPictureKind k = kind;
        connect(formats->addAction(caption), &QAction::triggered, this,
                [this, k] { Guarded(Dialogs, [this, k] { SavePicture(k); }); });
    }
    SavePictureAction->setMenu(formats);
    // The picture commands apart from the layers, after a line.
    auto* line = new QFrame(Bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    flow->addWidget(line);
    button(SavePictureAction)->setPopupMode(QToolButton::InstantPopup);
    line->setFixedHeight(OwnSlopeEdit->sizeHint().height());
    CopyPictureAction = new QAction(u"Kopírovat obrázek"_s, this);
    button(CopyPictureAction);
    connect(CopyPictureAction, &QAction::triggered, this,
            [this] { Guarded(Dialogs, [this] { CopyPicture(); }); });
    ProtocolAction = new QAction(u"Protokol (PDF)…"_s, this);
    button(ProtocolAction);
    connect(ProtocolAction, &QAction::triggered, this,
            [this] { Guarded(Dialogs, [this] { SaveProtocol(); }); });
    ShowOwnLineFields();
}

// Only with a fit of the items can the bands be drawn; they come with the statistics, the
// document's, or while a point is dragged, those of the dragged copy, computed once a move.
TChartView TChartWindow::View() const {
    TChartView view;
    const TItemList& list = Drag && Drag->List ? *Drag->List : Document.Items();
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.Current = list.Current - 1;
    view.ThroughOrigin = Document.ThroughOrigin();
    view.Level = Document.Level();
    if (Drag && Drag->List) {
        view.Fit = Drag->Fit;
        view.HasFit = Drag->FitOk;
    } else {
        view.Fit = Document.Fit();
        view.HasFit = list.Count > 0;
    }
    if (view.HasFit && (Layers.ConfidenceBand || Layers.PredictionBand))
        if (std::shared_ptr<const TStatistics> stats = BandStatistics())
            AddBands(view, std::move(stats));
    if (Drag) {
        view.FixedX = Drag->X;
        view.FixedY = Drag->Y;
    }
    view.Layers = Layers;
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
        if (!Drag || !Drag->List)
            return Document.Statistics();
        if (!Drag->Stats && Drag->FitOk)
            Drag->Stats = std::make_shared<const TStatistics>(
                ComputeStatistics(*Drag->List, Document.ThroughOrigin(), Drag->Fit, Document.Level()));
        return Drag->Stats;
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
    OwnSlopeEdit->setText(Shown(view.Own.Slope(), Document.DecimalSeparator));
    OwnInterceptEdit->setText(Shown(view.Own.Intercept(), Document.DecimalSeparator));
    OwnSlopeEdit->setEnabled(Layers.OwnLine);
    OwnInterceptEdit->setEnabled(Layers.OwnLine && !view.ThroughOrigin);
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
    const TChartGeometry g = ChartGeometry(view, QSizeF(Area->size()));
    const double reach = GrabRadius * g.Unit;
    auto near = [&](double X, double Y) { return std::hypot(g.PixelX(X) - At.x(), g.PixelY(Y) - At.y()); };
    auto drag = std::make_unique<TDrag>();
    drag->X = g.XAxis;
    drag->Y = g.YAxis;
    drag->Moved = false;
    drag->Index = 0;
    drag->FitOk = false;
    if (Layers.OwnLine) {
        // The handles lie on top of the markers, so they are taken first.
        if (!view.ThroughOrigin && near(view.Own.First.x(), view.Own.First.y()) <= reach) {
            drag->What = TDrag::TWhat::FirstHandle;
            Drag = std::move(drag);
            return;
        }
        if (near(view.Own.Second.x(), view.Own.Second.y()) <= reach) {
            drag->What = TDrag::TWhat::SecondHandle;
            Drag = std::move(drag);
            return;
        }
    }
    // The topmost marker is the one painted last.
    std::int32_t hit = 0;
    double best = reach;
    for (std::size_t i = view.X.size(); i-- > 0;) {
        const double d = near(view.X[i], view.Y[i]);
        if (d < best) {
            best = d;
            hit = static_cast<std::int32_t>(i + 1);
        }
    }
    if (hit == 0)
        return;
    Document.SetCurrent(hit);
    drag->What = TDrag::TWhat::Item;
    drag->Index = hit;
    drag->List = std::make_unique<TItemList>(Document.Items());
    drag->Fit = Document.Fit();
    drag->FitOk = true;
    Drag = std::move(drag);
    Area->update();
}

void TChartWindow::MoveTo(QPointF At) {
    if (!Drag)
        return;
    const TChartGeometry g = Geometry();
    const double x = SnapToStep(g.ValueX(At.x()), Drag->X);
    const double y = SnapToStep(g.ValueY(At.y()), Drag->Y);
    switch (Drag->What) {
    case TDrag::TWhat::FirstHandle:
        Own.First = QPointF(x, y);
        break;
    case TDrag::TWhat::SecondHandle:
        Own.Second = QPointF(x, y);
        break;
    case TDrag::TWhat::Item: {
        TItemList& list = *Drag->List;
        if (list.X[Drag->Index] == x && list.Y[Drag->Index] == y)
            return;
        list.X[Drag->Index] = x;
        list.Y[Drag->Index] = y;
        Drag->Moved = true;
        Drag->Stats.reset();
        // The same fit the main window runs, into the drag's own result; a fault only hides the
        // line until the point moves on.
        try {
            ComputeFit(list, Document.ThroughOrigin(), Drag->Fit);
            Drag->FitOk = true;
        } catch (const EFloatingPointError&) {
            Drag->FitOk = false;
        }
        break;
    }
    }
    if (Drag->What != TDrag::TWhat::Item)
        ShowOwnLineFields();
    Area->update();
}

void TChartWindow::Release() {
    if (!Drag)
        return;
    const std::unique_ptr<TDrag> drag = std::move(Drag);
    if (drag->What == TDrag::TWhat::Item && drag->Moved)
        SaveItemValues(drag->Index, drag->List->X[drag->Index], drag->List->Y[drag->Index]);
    Area->update();
}

void TChartWindow::CancelDrag() {
    Drag.reset();
    Area->update();
}

// Saved as "Uložit položku" saves the values its fields show.
void TChartWindow::SaveItemValues(std::int32_t Index, double X, double Y) {
    const char16_t sep = Document.DecimalSeparator;
    Document.SaveItem(Index, AsShown(X, sep), AsShown(Y, sep));
}

void TChartWindow::StepCurrent(int Direction) {
    const TItemList& items = Document.Items();
    if (items.Count < 1 || Drag)
        return;
    const std::int32_t n = items.Count;
    Document.SetCurrent(((items.Current - 1 + Direction) % n + n) % n + 1);
    Area->update();
}

void TChartWindow::MoveCurrent(int Dx, int Dy) {
    const TItemList& items = Document.Items();
    const std::int32_t k = items.Current;
    if (k < 1 || Drag)
        return;
    const TChartGeometry g = Geometry();
    const double x = Dx == 0 ? items.X[k] : SnapToStep(items.X[k] + Dx * g.XAxis.Step / 100.0, g.XAxis);
    const double y = Dy == 0 ? items.Y[k] : SnapToStep(items.Y[k] + Dy * g.YAxis.Step / 100.0, g.YAxis);
    SaveItemValues(k, x, y);
}

void TChartWindow::SavePicture(TPictureKind Kind) {
    struct TFormat {
        QString Filter, Name, Suffix;
    };
    const bool png = Kind == TPictureKind::Png1 || Kind == TPictureKind::Png2 || Kind == TPictureKind::Png4;
    const TFormat format = png ? TFormat{u"Obrázky PNG (*.png)"_s, u"graf.png"_s, u"png"_s}
                           : Kind == TPictureKind::Svg
                               ? TFormat{u"Obrázky SVG (*.svg)"_s, u"graf.svg"_s, u"svg"_s}
                               : TFormat{u"Dokumenty PDF (*.pdf)"_s, u"graf.pdf"_s, u"pdf"_s};
    const QString name = Dialogs.SaveFileName(u"Uložit obrázek"_s, format.Name, format.Filter, format.Suffix);
    if (name.isEmpty())
        return;
    const TChartView view = View();
    const QSize size = Area->size();
    switch (Kind) {
    case TPictureKind::Png1:
        WriteChartPng(name, view, size, 1.0);
        break;
    case TPictureKind::Png2:
        WriteChartPng(name, view, size, 2.0);
        break;
    case TPictureKind::Png4:
        WriteChartPng(name, view, size, 4.0);
        break;
    case TPictureKind::Svg:
        WriteChartSvg(name, view, size);
        break;
    case TPictureKind::Pdf:
        WriteChartPdf(name, view, size);
        break;
    }
}

void TChartWindow::CopyPicture() {
    QGuiApplication::clipboard()->setImage(
        ChartImage(View(), Area->size(), 1.0).convertToFormat(QImage::Format_RGB32));
}

void TChartWindow::SaveProtocol() {
    const QString name =
        Dialogs.SaveFileName(u"Protokol (PDF)"_s, u"protokol.pdf"_s, u"Dokumenty PDF (*.pdf)"_s, u"pdf"_s);
    if (name.isEmpty())
        return;
    TProtocol protocol;
    const QDate today = QDate::currentDate();
    protocol.Date = u"%1. %2. %3"_s.arg(today.day()).arg(today.month()).arg(today.year());
    const TChartView view = View();
    if (view.HasFit) {
        try {
            const std::shared_ptr<const TStatistics> stats = Document.Statistics();
            for (const TStatisticsRow& r : StatisticsRows(*stats, view.Separator, 6))
                protocol.Statistics.push_back({QString::fromStdU16String(r.Name),
                                               QString::fromStdU16String(r.Value),
                                               QString::fromStdU16String(r.Explanation)});
            protocol.StatisticsTitle = u"Statistiky (hladina %1)"_s.arg(
                QString::fromStdU16String(FormatLevel(view.Level, view.Separator)));
        } catch (const EFloatingPointError&) {
            // The protocol goes out without the table, as the window shows the fit without it.
        }
    }
    WriteProtocolPdf(name, view, protocol);
}

void TChartWindow::closeEvent(QCloseEvent* Event) {
    Drag.reset();
    QWidget::closeEvent(Event);
}

void TChartWindow::hideEvent(QHideEvent* Event) {
    Settings().setValue(u"ChartWindow/Geometry"_s, saveGeometry());
    QWidget::hideEvent(Event);
}
