/*
 * Runs the window with the enlarged chart: it shows the regression, lets items and the own line be
 * dragged, moves items by keys, and exports pictures and a protocol. TChartArea passes its paint,
 * mouse and key events on to TChartWindow. View gathers the shared ItemList and FitResult, the
 * form's settings and the switched-on layers anew for each use, so painting, hit testing and
 * export work from the same description. An item drag goes from Press through MoveTo to Release on
 * a private copy of the list, and only Release hands the new values to the form.
 */
#include "app/ChartWindow.h"

#include "app/FlowLayout.h"
#include "app/Unit1.h"
#include "classchart/ChartExport.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "stats/Statistics.h"
#include "stats/StatisticsTable.h"
#include "textfile/TextFile.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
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
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Returning a QSettings by value works only through guaranteed copy elision, as the class can't be
// copied; keep it a single return expression.
QSettings Settings() {
    return QSettings(u"regrese"_s, u"regrese"_s);
}

// The intervals at the statistics window's level, over the whole x axis. A fault of the statistics
// leaves the bands out; the fit itself stands.
void AddBands(TChartView& View, const TItemList& List) {
    // Shared, because the function stored in Bands outlives this call and may be copied along with
    // the view; every copy then uses the same statistics.
    std::shared_ptr<const TStatistics> stats;
    try {
        stats = std::make_shared<const TStatistics>(
            ComputeStatistics(List, View.ThroughOrigin, View.Fit, View.Level));
    } catch (const EFloatingPointError&) {
        return;
    }
    View.Bands = [stats](double X) {
        try {
            const TPrediction p = Predict(*stats, X);
            return TBandEdges{p.CiLo, p.CiHi, p.PiLo, p.PiHi};
        } catch (const EFloatingPointError&) {
            // A fault at one x gives NaN edges for that x alone, and the band's other points are
            // still computed.
            const double none = std::numeric_limits<double>::quiet_NaN();
            return TBandEdges{none, none, none, none};
        }
    };
}

QString Shown(double Value, char16_t Separator) {
    return QString::fromStdU16String(FormatNumber(Value, Separator));
}

// How near the pointer must come to a marker or a handle to take it, in design pixels.
constexpr double GrabRadius = 11.0;

// Saves the picture that Encode makes under the name the dialog gave, as the data files are saved:
// by the name's bytes, whole or not at all. Throws the message naming the file.
void SavePictureFile(const QString& Name, const std::function<QByteArray()>& Encode) {
    const std::string file = QFile::encodeName(Name).toStdString();
    QByteArray bytes;
    try {
        // The whole picture is encoded in memory before the file is touched, so a failed encoding
        // leaves a file already there as it was.
        bytes = Encode();
    } catch (const EChartPictureError& e) {
        throw ETextFileError(FileMessage(file, "nelze uložit", e.what()));
    }
    WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

// Strong focus lets both a click and Tab bring the keys here. With mouse tracking off, moves
// arrive only while a button is held. WA_OpaquePaintEvent tells Qt not to clear the background
// first, so PaintClassChart has to cover the whole area.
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
        Guarded(Owner.Form.Dialogs, [this, Event] { Owner.Press(Event->position()); });
}

void TChartArea::mouseMoveEvent(QMouseEvent* Event) {
    if (Owner.Dragging())
        Guarded(Owner.Form.Dialogs, [this, Event] { Owner.MoveTo(Event->position()); });
}

void TChartArea::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Guarded(Owner.Form.Dialogs, [this] { Owner.Release(); });
}

// Up passes +1 because values grow upwards, although pixels grow downwards. The keys in the switch
// and in the condition after it must be kept the same: one added only to the switch would be acted
// on and also handed to QWidget, which lets the parent see it.
void TChartArea::keyPressEvent(QKeyEvent* Event) {
    const int key = Event->key();
    Guarded(Owner.Form.Dialogs, [this, key] {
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
    // QWidget tries this before it delivers a Tab press; false means the focus did not move, so
    // the key goes on to keyPressEvent.
    return false;
}

// The form is the parent, so it deletes this window, while Qt::Window still makes it a top-level
// window of its own.
TChartWindow::TChartWindow(TForm1& MainForm) : QWidget(&MainForm, Qt::Window), Form(MainForm) {
    setWindowTitle(u"Graf regrese"_s);
    setWindowIcon(Form.windowIcon());
    // Closing only hides the window, so the layers and the own line are still there when it is
    // shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Bar = new QWidget(this);
    layout->addWidget(Bar);
    Area = new TChartArea(*this);
    layout->addWidget(Area, 1);
    // Comes after Area is made, because BuildBar ends in ShowOwnLineFields, which may need the
    // geometry of Area.
    BuildBar();

    const QByteArray geometry = Settings().value(u"ChartWindow/Geometry"_s).toByteArray();
    // restoreGeometry also refuses data it can't read. Either way the window then takes two thirds
    // of the available screen, centred: 1280 × 720 on 1920 × 1080.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        const QRect screen =
            (Form.screen() ? Form.screen() : QGuiApplication::primaryScreen())->availableGeometry();
        resize(screen.size() * 2 / 3);
        move(screen.center() - rect().center());
    }

    connect(&Form, &TForm1::ChartDrawn, this, [this] {
        // The list changed under a drag (the main window's own commands): the copy is stale.
        Drag.reset();
        Refresh();
    });
    connect(Form.Edit1, &QLineEdit::textChanged, this, [this] { Refresh(); });
    // The bands depend on the level, and View reads it from the form again at the repaint.
    connect(&Form, &TForm1::StatisticsLevelChanged, this, [this] { Refresh(); });
}

TChartWindow::~TChartWindow() = default;

// The layers' switches and the picture commands as tool buttons in rows that wrap, so that every
// entry stays whole and readable in a narrow window and at 1.5× or 2× (a tool bar would hide the
// last ones behind an arrow).
void TChartWindow::BuildBar() {
    auto* flow = new TFlowLayout(Bar);
    flow->setContentsMargins(4, 2, 4, 2);
    flow->setSpacing(2);
    // The default action gives the button its caption, its checked state and its click, so code
    // that changes the action needn't touch the button.
    auto button = [this, flow](QAction* Action) {
        auto* tool = new QToolButton(Bar);
        tool->setDefaultAction(Action);
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        flow->addWidget(tool);
        return tool;
    };
    // Action is a reference to the window's own pointer, so the loop below can fill in the member
    // through a const table; Flag picks the bool in TChartLayers that belongs to it.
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
        // Copied for the lambda, since the table is gone once BuildBar returns and the switch is
        // used later.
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
        // The width is set by a sample number with a minus, a separator and ten digits, measured
        // in the field's own font, so it follows the font's size.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(u"−0,000000000"_s) + 12);
        // Sent on Enter and when the focus leaves the field. The line changes only if both texts
        // are accepted as numbers; otherwise both fields go back to the line as it stands.
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            const ParseOutcome a = ParseNumber(OwnSlopeEdit->text().toStdU16String(), Form.DecimalSeparator);
            const ParseOutcome b =
                ParseNumber(OwnInterceptEdit->text().toStdU16String(), Form.DecimalSeparator);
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
        // A plain copy for the lambda: the array that kind refers to no longer exists when the
        // menu entry is chosen.
        const TPictureKind k = kind;
        connect(formats->addAction(caption), &QAction::triggered, this,
                [this, k] { Guarded(Form.Dialogs, [this, k] { SavePicture(k); }); });
    }
    SavePictureAction->setMenu(formats);
    // The picture commands apart from the layers, after a line.
    auto* line = new QFrame(Bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    flow->addWidget(line);
    // A click opens the menu at once, as the action itself has no handler and the formats do the
    // saving.
    button(SavePictureAction)->setPopupMode(QToolButton::InstantPopup);
    line->setFixedHeight(OwnSlopeEdit->sizeHint().height());
    CopyPictureAction = new QAction(u"Kopírovat obrázek"_s, this);
    button(CopyPictureAction);
    connect(CopyPictureAction, &QAction::triggered, this,
            [this] { Guarded(Form.Dialogs, [this] { CopyPicture(); }); });
    ProtocolAction = new QAction(u"Protokol (PDF)…"_s, this);
    button(ProtocolAction);
    connect(ProtocolAction, &QAction::triggered, this,
            [this] { Guarded(Form.Dialogs, [this] { SaveProtocol(); }); });
    // Comes last, when the fields exist, to fill them and set whether they can be edited.
    ShowOwnLineFields();
}

// Only with a fit of the items can the bands be drawn; they come with the statistics.
TChartView TChartWindow::View() const {
    // X and Y of the result only refer to the list they were taken from, so a view must not be
    // kept beyond the end of a drag or a change of ItemList.
    TChartView view;
    // Only an item drag has a List. While a handle of the own line is dragged, the chart goes on
    // showing ItemList.
    const TItemList& list = Drag && Drag->List ? *Drag->List : ItemList;
    // The list counts its items from 1 and the view from 0, hence the skipped first element and
    // the 1 taken from Current; a Current of 0 becomes −1.
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.Current = list.Current - 1;
    view.ThroughOrigin = Form.CheckBox1->isChecked();
    view.Level = Form.StatisticsLevel;
    if (Drag && Drag->List) {
        // The fit has to belong to the list chosen above: the copy goes with the drag's own fit,
        // ItemList with FitResult.
        view.Fit = Drag->Fit;
        view.HasFit = Drag->FitOk;
    } else {
        view.Fit = FitResult;
        view.HasFit = list.Count > 0;
    }
    // The statistics are computed on every call that needs them, so this is skipped while neither
    // band is shown.
    if (view.HasFit && (Layers.ConfidenceBand || Layers.PredictionBand))
        AddBands(view, list);
    if (Drag) {
        // The axes stay as they were at the press. If they followed the data, the scale would
        // shift under the pointer and the same pixel would mean another value at each move.
        view.FixedX = Drag->X;
        view.FixedY = Drag->Y;
    }
    view.Layers = Layers;
    view.Own = Own;
    // Changed in the view alone: Own keeps its first point, which returns when the line no longer
    // has to pass through the origin.
    if (view.ThroughOrigin)
        view.Own.First = QPointF(0.0, 0.0);
    view.Separator = Form.DecimalSeparator;
    // An empty title leaves the one that TChartView starts with.
    if (!Form.ItemTitleX.isEmpty())
        view.TitleX = Form.ItemTitleX;
    if (!Form.ItemTitleY.isEmpty())
        view.TitleY = Form.ItemTitleY;
    return view;
}

// Uses the same view and size as paintEvent, so a pixel maps to the value drawn there.
TChartGeometry TChartWindow::Geometry() const {
    return ChartGeometry(View(), QSizeF(Area->size()));
}

void TChartWindow::Refresh() {
    // The own line gets its default place only once, when it is first needed; after that OwnPlaced
    // protects what the pupil has set.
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
    // The numbers are read from the view rather than from Own, so that through the origin they
    // describe the line with its first point at (0, 0). The intercept can't be edited in that
    // mode.
    const TChartView view = View();
    OwnSlopeEdit->setText(Shown(view.Own.Slope(), Form.DecimalSeparator));
    OwnInterceptEdit->setText(Shown(view.Own.Intercept(), Form.DecimalSeparator));
    OwnSlopeEdit->setEnabled(Layers.OwnLine);
    OwnInterceptEdit->setEnabled(Layers.OwnLine && !view.ThroughOrigin);
}

// Turns a slope and an intercept into the two handles that describe the line, placed at 20 % and
// 80 % of the x axis, away from its ends. On an axis from 0 to 10, slope 1.5 and intercept 1 give
// (2, 4) and (8, 13). Through the origin the intercept is ignored.
void TChartWindow::SetOwnLine(double Slope, double Intercept) {
    const TChartGeometry g = Geometry();
    const double span = g.XAxis.Max - g.XAxis.Min;
    const double x1 = g.XAxis.Min + 0.2 * span, x2 = g.XAxis.Min + 0.8 * span;
    const double b = Form.CheckBox1->isChecked() ? 0.0 : Intercept;
    Own = {QPointF(x1, Slope * x1 + b), QPointF(x2, Slope * x2 + b)};
    OwnPlaced = true;
    ShowOwnLineFields();
    Area->update();
}

// Decides what the pointer has taken: a handle, an item or nothing. The drag is prepared in a
// local and handed to Drag only on a hit, so a press on empty space leaves no drag behind.
void TChartWindow::Press(QPointF At) {
    Area->setFocus();
    const TChartView view = View();
    const TChartGeometry g = ChartGeometry(view, QSizeF(Area->size()));
    // The radius grows with the chart's scale: a Unit of 1.5 makes 11 into 16.5 pixels. Distances
    // are measured in pixels, since the units of x and y can't be compared.
    const double reach = GrabRadius * g.Unit;
    auto near = [&](double X, double Y) { return std::hypot(g.PixelX(X) - At.x(), g.PixelY(Y) - At.y()); };
    auto drag = std::make_unique<TDrag>();
    // The axes are noted before Drag is set, while they still follow the data; View then holds
    // them fixed until the drag ends.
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
    // Going from the last item to the first with a strict comparison, the later of two equally
    // near markers wins: if items 3 and 7 coincide, 7 is taken. Starting best at reach leaves out
    // markers that are too far away.
    for (std::size_t i = view.X.size(); i-- > 0;) {
        const double d = near(view.X[i], view.Y[i]);
        if (d < best) {
            best = d;
            hit = static_cast<std::int32_t>(i + 1);
        }
    }
    if (hit == 0)
        return;
    // The item becomes current before the list is copied, so the copy has the right Current as
    // well.
    if (ItemList.Current != hit) {
        ItemList.Current = hit;
        Form.ShowCurrentItem();
    }
    drag->What = TDrag::TWhat::Item;
    drag->Index = hit;
    // Moves change only this copy. ItemList stays untouched until Release, so the drag can be
    // dropped without undoing anything.
    drag->List = std::make_unique<TItemList>(ItemList);
    drag->Fit = FitResult;
    drag->FitOk = true;
    Drag = std::move(drag);
    Area->update();
}

// Updates whatever Press has taken. The geometry comes from the drag's fixed axes, so the result
// depends on where the pointer is and not on the moves before it.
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
        // Moves that snap to the same point would repeat the fit and the painting with nothing new
        // to show.
        if (list.X[Drag->Index] == x && list.Y[Drag->Index] == y)
            return;
        list.X[Drag->Index] = x;
        list.Y[Drag->Index] = y;
        Drag->Moved = true;
        // The same fit the main window runs, into the drag's own result; a fault only hides the
        // line until the point moves on.
        try {
            ComputeFit(list, Form.CheckBox1->isChecked(), Drag->Fit);
            Drag->FitOk = true;
        } catch (const EFloatingPointError&) {
            Drag->FitOk = false;
        }
        break;
    }
    }
    // The fields follow the line while its handle is dragged; dragging an item doesn't change the
    // own line.
    if (Drag->What != TDrag::TWhat::Item)
        ShowOwnLineFields();
    Area->update();
}

void TChartWindow::Release() {
    if (!Drag)
        return;
    // Taken out of Drag before saving: if the save makes the form send ChartDrawn, the handler
    // resets Drag, and this local still owns the list being read. View also shows ItemList again
    // from here on.
    const std::unique_ptr<TDrag> drag = std::move(Drag);
    // A press without a move only selects the item and saves nothing.
    if (drag->What == TDrag::TWhat::Item && drag->Moved)
        SaveItemValues(drag->Index, drag->List->X[drag->Index], drag->List->Y[drag->Index]);
    Area->update();
}

// For an item, dropping the copy is enough to bring back the point and the fit from before the
// press.
void TChartWindow::CancelDrag() {
    Drag.reset();
    Area->update();
}

// Dragging and the arrow keys both save here. The values go to the form as text, written with the
// separator the form uses at the moment.
void TChartWindow::SaveItemValues(std::int32_t Index, double X, double Y) {
    Form.SaveItemAt(Index, Shown(X, Form.DecimalSeparator), Shown(Y, Form.DecimalSeparator));
}

void TChartWindow::StepCurrent(int Direction) {
    if (ItemList.Count < 1 || Drag)
        return;
    const std::int32_t n = ItemList.Count;
    // Wraps round at both ends. The remainder of a negative number is negative in C++, hence the
    // added n: with five items, one step back from item 1 gives (−1 + 5) % 5 + 1 = 5, and one step
    // on from item 5 gives 1.
    ItemList.Current = ((ItemList.Current - 1 + Direction) % n + n) % n + 1;
    Form.ShowCurrentItem();
    Area->update();
}

// Does nothing without a current item or during a drag, whose copy would not have the change.
void TChartWindow::MoveCurrent(int Dx, int Dy) {
    const std::int32_t k = ItemList.Current;
    if (k < 1 || Drag)
        return;
    const TChartGeometry g = Geometry();
    // One press moves the item by a hundredth of the axis step, 0.02 where the step is 2. A
    // coordinate that isn't being moved is passed on unsnapped, so a press of Left doesn't round
    // y.
    const double x = Dx == 0 ? ItemList.X[k] : SnapToStep(ItemList.X[k] + Dx * g.XAxis.Step / 100.0, g.XAxis);
    const double y = Dy == 0 ? ItemList.Y[k] : SnapToStep(ItemList.Y[k] + Dy * g.YAxis.Step / 100.0, g.YAxis);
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
    const QString name =
        Form.Dialogs.SaveFileName(u"Uložit obrázek"_s, format.Name, format.Filter, format.Suffix);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // Taken after the dialog, so the picture shows the chart as it is when the name has been
    // given. The size is that of Area, which gives every format the proportions seen in the
    // window.
    const TChartView view = View();
    const QSize size = Area->size();
    SavePictureFile(name, [&] {
        switch (Kind) {
        case TPictureKind::Png1:
            return ChartPng(view, size, 1.0);
        case TPictureKind::Png2:
            return ChartPng(view, size, 2.0);
        case TPictureKind::Png4:
            return ChartPng(view, size, 4.0);
        case TPictureKind::Svg:
            return ChartSvg(view, size);
        case TPictureKind::Pdf:
            // PDF leaves the switch and is made after it, so the lambda returns a picture on every
            // path.
            break;
        }
        return ChartPdf(view, size);
    });
}

void TChartWindow::CopyPicture() {
    // RGB32 has no alpha channel, so a program that pastes the picture has no transparency to
    // interpret.
    QGuiApplication::clipboard()->setImage(
        ChartImage(View(), Area->size(), 1.0).convertToFormat(QImage::Format_RGB32));
}

// Writes the chart with the statistics table, if there is one, to a PDF; the table is left out
// when there are no items to fit.
void TChartWindow::SaveProtocol() {
    const QString name = Form.Dialogs.SaveFileName(u"Protokol (PDF)"_s, u"protokol.pdf"_s,
                                                   u"Dokumenty PDF (*.pdf)"_s, u"pdf"_s);
    if (name.isEmpty())
        return;
    TProtocol protocol;
    const QDate today = QDate::currentDate();
    protocol.Date = u"%1. %2. %3"_s.arg(today.day()).arg(today.month()).arg(today.year());
    const TChartView view = View();
    if (view.HasFit) {
        try {
            // Computed before anything is added to the protocol, so a fault here leaves both the
            // rows and their title unset.
            const TStatistics stats = ComputeStatistics(ItemList, view.ThroughOrigin, view.Fit, view.Level);
            for (const TStatisticsRow& r : StatisticsRows(stats, view.Separator, 6))
                protocol.Statistics.push_back({QString::fromStdU16String(r.Name),
                                               QString::fromStdU16String(r.Value),
                                               QString::fromStdU16String(r.Explanation)});
            protocol.StatisticsTitle = u"Statistiky (hladina %1)"_s.arg(
                QString::fromStdU16String(FormatLevel(view.Level, view.Separator)));
        } catch (const EFloatingPointError&) {
            // The protocol goes out without the table, as the window shows the fit without it.
        }
    }
    SavePictureFile(name, [&] { return ProtocolPdf(view, protocol); });
}

void TChartWindow::closeEvent(QCloseEvent* Event) {
    // A window closed in the middle of a drag must not come back with the item still held.
    Drag.reset();
    QWidget::closeEvent(Event);
}

void TChartWindow::hideEvent(QHideEvent* Event) {
    // Closing hides the window without deleting it, so the place and size are stored at this
    // point, ready for the constructor's next run.
    Settings().setValue(u"ChartWindow/Geometry"_s, saveGeometry());
    QWidget::hideEvent(Event);
}

// Adds a separator and the command to the form's actions. The window itself is made only when the
// command is first used.
void CreateChartWindowAction(TForm1& Form) {
    auto* line = new QAction(&Form);
    line->setSeparator(true);
    Form.addAction(line);
    auto* action = new QAction(u"Zvětšit graf…"_s, &Form);
    action->setShortcut(QKeySequence(u"Ctrl+G"_s));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setObjectName(u"ChartWindowAction"_s);
    QObject::connect(action, &QAction::triggered, &Form, [&Form] {
        Guarded(Form.Dialogs, [&Form] {
            // The form's direct children serve as the record of whether the window exists, so a
            // second use finds the hidden or open window instead of making another.
            auto* window = Form.findChild<TChartWindow*>(QString(), Qt::FindDirectChildrenOnly);
            if (!window) {
                window = new TChartWindow(Form);
            }
            window->show();
            // An already open window may lie behind others, and show alone would not bring it
            // forward.
            window->raise();
            window->activateWindow();
        });
    });
    // The shortcut works only once the action has been added to a widget.
    Form.addAction(action);
}
