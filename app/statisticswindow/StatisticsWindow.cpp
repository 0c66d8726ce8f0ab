/*
 * Shows the statistics of the document's fit: a table of quantities, a prediction at a chosen x,
 * and the residuals as a plot and a table. The document's signals lead to Compute, which takes
 * over a finished result and refills the pages; a hidden window only notes that it is outdated.
 * Stats holds the shown fit and is never null once the constructor has set it, while Curve is set
 * only for a model other than the line. Level, digits and the predicted x live in the document,
 * and the controls pass changes to it.
 */
#include "app/statisticswindow/StatisticsWindow.h"

#include "app/activities/ActivitiesMenu.h"
#include "app/shared/Dialogs.h"
#include "app/shared/FontZoom.h"
#include "app/shared/ItemFiles.h"
#include "app/shared/ItemMessages.h"
#include "app/shared/ModelBox.h"
#include "app/shared/TextLoading.h"
#include "chart/Canvas.h"
#include "document/Document.h"
#include "fonts/WindowFonts.h"
#include "model/NumberEntry.h"
#include "stats/ModelTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A level's place here is also its index in LevelBox. Levels are compared exactly, so the document
// must hold these very values to be recognised.
constexpr double Levels[] = {0.90, 0.95, 0.99};

const QString LinePrediction = u"Předpověď ŷ = a·x + b:"_s;

QString Text(const std::u16string& Value) {
    return QString::fromStdU16String(Value);
}

// The item list as it is now, copied, as far as the statistics shown reach: the tables and the
// plot keep what belongs to their fit.
void CopyItems(const TItemList& Items, std::size_t Reach, std::vector<double>& X, std::vector<double>& Y) {
    // The item arrays count from 1, hence the + 1 below. Reach cuts off items added since the fit:
    // with 12 items and a fit of 10, X[1] to X[10] are copied.
    const auto n = std::min(static_cast<std::size_t>(std::clamp(Items.Count, 0, MaxItems)), Reach);
    X.assign(Items.X + 1, Items.X + 1 + n);
    Y.assign(Items.Y + 1, Items.Y + 1 + n);
}

} // namespace

// Every column is replaced between the two reset calls, so a view never sees vectors of different
// fits together.
void TResidualModel::SetData(std::vector<double> X, std::vector<double> Y, const TStatistics& Stats,
                             char16_t Separator, int Digits) {
    beginResetModel();
    ItemX = std::move(X);
    ItemY = std::move(Y);
    Fitted = Stats.Fitted;
    Residuals = Stats.Residuals;
    Squares = Stats.ResidualSquares;
    // Computed from the member, since the parameter X has already been moved from.
    Influence = ComputeInfluence(ItemX, Stats);
    DecimalSeparator = Separator;
    ShownDigits = Digits;
    endResetModel();
}

// The numbers are kept unrounded, so a change of digits only makes the view read the texts again;
// nothing is computed.
void TResidualModel::SetDigits(int Digits) {
    beginResetModel();
    ShownDigits = Digits;
    endResetModel();
}

// A table has no rows below a cell, hence 0 for a valid parent. The smaller of the two sizes keeps
// data() inside both vectors.
int TResidualModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(std::min(Residuals.size(), ItemX.size()));
}

int TResidualModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : 9;
}

QVariant TResidualModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= rowCount())
        return {};
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole)
        return {};
    const auto i = static_cast<std::size_t>(Index.row());
    // The first column is the item's number, counted from 1 as in the item list.
    if (Index.column() == 0)
        return QString::number(Index.row() + 1);
    // Columns 1 to 8 in the order of the headers: column 5 takes values[4], the squared residual.
    // The whole array is filled for any of them, so every vector must reach row i.
    const double values[] = {ItemX[i],
                             ItemY[i],
                             Fitted[i],
                             Residuals[i],
                             Squares[i],
                             Influence.Leverage[i],
                             Influence.Standardised[i],
                             Influence.Cook[i]};
    return Text(FormatStatistic(values[Index.column() - 1], DecimalSeparator, ShownDigits));
}

QVariant TResidualModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // A screen reader names each row by its item, as the hidden row header would.
    if (Orientation == Qt::Vertical && Role == Qt::AccessibleTextRole && Section >= 0 && Section < rowCount())
        return u"Položka %1"_s.arg(Section + 1);
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= 9)
        return {};
    // Only the last three columns, 6 to 8, have a tip, so section 6 takes tips[0].
    if (Role == Qt::ToolTipRole && Section >= 6) {
        static const QString tips[] = {
            u"Páka hᵢ: jak daleko je xᵢ od ostatních; čím větší, tím víc bod přímku táhne"_s,
            u"Standardizované reziduum rᵢ = eᵢ / (s·√(1 − hᵢ)); |rᵢ| > 2 je nezvykle daleko"_s,
            u"Cookova vzdálenost Dᵢ: jak moc se přímka změní bez bodu i; Dᵢ > 4/n je vlivný bod"_s};
        return tips[Section - 6];
    }
    if (Role != Qt::DisplayRole)
        return {};
    static const QString headers[] = {u"i"_s,   u"xᵢ"_s, u"yᵢ"_s, u"ŷᵢ"_s, u"eᵢ = yᵢ − ŷᵢ"_s,
                                      u"eᵢ²"_s, u"hᵢ"_s, u"rᵢ"_s, u"Dᵢ"_s};
    return headers[Section];
}

// The size must match the image made in Draw, which is painted unscaled.
TResidualPlot::TResidualPlot(QWidget* Parent) : QWidget(Parent) {
    setFixedSize(342, 184);
}

// Only marks the picture as stale; it is drawn when next asked for, so several changes in a row
// cost one drawing.
void TResidualPlot::SetData(std::vector<double> X, std::vector<double> Residuals) {
    ItemX = std::move(X);
    ItemE = std::move(Residuals);
    Stale = true;
    update();
}

// Gives the same picture with or without a paint event. The reference is to the member that the
// next drawing replaces.
const QImage& TResidualPlot::Picture() {
    if (Stale)
        Draw();
    return Surface;
}

void TResidualPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}

// The chart's frame and markers: x across from the smallest to the largest x, e upwards
// symmetric about the zero line, which the largest |e| nearly reaches.
void TResidualPlot::Draw() {
    Stale = false;
    Surface = QImage(342, 184, QImage::Format_RGB32);
    Surface.fill(Qt::white);
    TCanvas canvas(Surface);
    canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
    // The zero line is at half the height of 184. Markers reach at most 80 above or below it, from
    // 12 to 172, and x runs from 20 to 322, which leaves the border free.
    constexpr int Left = 20, Right = 322, Middle = 92, Half = 80;
    canvas.MoveTo(Left - 6, Middle);
    canvas.LineTo(Right + 6, Middle);
    canvas.TextOut(4, Middle - 7, u"0"_s);
    canvas.TextOut(Right - 2, Middle + 4, u"x"_s);
    canvas.TextOut(Left - 14, 4, u"e"_s);
    // Without items only the frame and the axis remain; minmax_element would give iterators to the
    // end, which must not be read.
    if (ItemX.empty())
        return;
    const auto [minX, maxX] = std::minmax_element(ItemX.begin(), ItemX.end());
    double maxE = 0.0;
    for (double e : ItemE)
        maxE = std::max(maxE, std::fabs(e));
    const double spanX = *maxX - *minX;
    std::vector<TBox> boxes;
    boxes.reserve(ItemX.size());
    for (std::size_t i = 0; i < ItemX.size(); ++i) {
        // With x from 1 to 5, x = 2 gives u = 0.25 and cx = 20 + 76 = 96. When all x are equal, or
        // the span overflows to infinity, the marker goes to the middle, cx = 171, instead of
        // dividing by it.
        const double u = spanX > 0.0 && std::isfinite(spanX) ? (ItemX[i] - *minX) / spanX : 0.5;
        // Screen y grows downwards, so v is subtracted below: half the largest residual, negative,
        // gives v = -0.5 and cy = 92 + 40 = 132. A fit with no residual at all puts the markers on
        // the zero line.
        const double v = maxE > 0.0 && std::isfinite(maxE) ? ItemE[i] / maxE : 0.0;
        const int cx = Left + static_cast<int>(std::lround(u * (Right - Left)));
        const int cy = Middle - static_cast<int>(std::lround(v * Half));
        boxes.push_back(TBox{cx - 3, cy - 3, cx + 3, cy + 3});
    }
    canvas.SetBrushColor(QColor(0, 128, 0));
    canvas.Ellipses(boxes);
    canvas.SetBrushColor(Qt::white);
}

// The controls must exist before anything is shown in them, and an empty result is shown before
// the first Compute, so that a failing fit leaves a filled window behind.
TStatisticsWindow::TStatisticsWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink), Residuals(this) {
    ShowDocumentInTitle(*this, u"Statistika regrese"_s, Document);
    if (Parent)
        setFont(Parent->font());
    BuildControls();
    connect(&Document, &TDocument::FitChanged, this, [this] { Guarded(Dialogs, [this] { Refresh(); }); });
    connect(&Document, &TDocument::ModeChanged, this,
            [this] { Guarded(Dialogs, [this] { FollowLevel(); }); });
    connect(&Document, &TDocument::ModelChanged, this, [this] { Guarded(Dialogs, [this] { Refresh(); }); });
    // A list that cannot be fitted is reported as the main window reports it; the window still
    // opens, with nothing to show until the next fit.
    auto none = std::make_shared<TStatistics>();
    // An empty result with N = 0 stands in until the first fit, so the methods below may read
    // Stats without a check.
    none->Intercept = !Document.ThroughOrigin();
    Stats = std::move(none);
    ShowStatistics();
    ShowPrediction();
    Guarded(Dialogs, [this] { Compute(); });
}

// The window from top to bottom: the level, the digits and "Kopírovat"; the note of too few
// items; the four pages.
// Built in that order, which is the order Tab takes through them.
void TStatisticsWindow::BuildControls() {
    QHBoxLayout* top = BuildTopRow();
    Note = new QLabel(this);
    Note->setWordWrap(true);
    Note->setFont(WindowFont(11, true));
    Note->hide();
    const int rowHeight = QFontMetrics(font()).height() + 6;
    QWidget* overview = BuildOverviewPage(rowHeight);
    QWidget* prediction = BuildPredictionPage();
    QWidget* residuals = BuildResidualPage(rowHeight);
    Explanation = new QPlainTextEdit(this);
    Explanation->setReadOnly(true);
    Tabs = new QTabWidget(this);
    Tabs->addTab(overview, u"Přehled"_s);
    Tabs->addTab(prediction, u"Předpověď"_s);
    Tabs->addTab(residuals, u"Rezidua"_s);
    Tabs->addTab(Explanation, u"Co tato čísla znamenají"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Note);
    layout->addWidget(Tabs, 1);
    // The design size is set before the zoom is created, and FitToFont needs both tables, so
    // neither can move above the pages.
    resize(DesignSize);
    NameControls();
    Zoom = new TFontZoom(*this, DesignSize, u"StatisticsWindow/FontSteps"_s);
    connect(Zoom, &TFontZoom::Zoomed, this, [this](double Factor) { FitToFont(Factor); });
    FitToFont(Zoom->Factor());
    // Connected only after the boxes have their first values, so that filling them does not call
    // the handlers.
    ConnectControls();
    // Guarded on its own: if the explanation cannot be read, the rest of the window is still
    // built.
    Guarded(Dialogs, [this] { LoadTextFile(*Explanation, u"statistika.txt"_s); });
}

QHBoxLayout* TStatisticsWindow::BuildTopRow() {
    auto* top = new QHBoxLayout;
    auto* levelCaption = new QLabel(u"Spolehlivost:"_s, this);
    top->addWidget(levelCaption);
    LevelBox = new QComboBox(this);
    levelCaption->setBuddy(LevelBox);
    for (double level : Levels)
        LevelBox->addItem(Text(FormatLevel(level, Document.DecimalSeparator)));
    // A document level that is not among the three selects index 1, the 95 % entry.
    const auto current = std::find(std::begin(Levels), std::end(Levels), Document.Level());
    LevelBox->setCurrentIndex(current == std::end(Levels) ? 1
                                                          : static_cast<int>(current - std::begin(Levels)));
    top->addWidget(LevelBox);
    top->addSpacing(16);
    auto* digitsCaption = new QLabel(u"Platných číslic:"_s, this);
    top->addWidget(digitsCaption);
    DigitsBox = new QSpinBox(this);
    digitsCaption->setBuddy(DigitsBox);
    DigitsBox->setRange(MinStatisticsDigits, MaxStatisticsDigits);
    DigitsBox->setValue(Document.ShownDigits());
    top->addWidget(DigitsBox);
    top->addSpacing(16);
    auto* model = new QLabel(u"&Model:"_s, this);
    ModelBox = new TModelBox(Document, Dialogs, this);
    model->setBuddy(ModelBox);
    top->addWidget(model);
    top->addWidget(ModelBox);
    top->addStretch();
    auto* activities = new QPushButton(u"Aktivity"_s, this);
    activities->setMenu(CreateActivitiesMenu(*this, Document, Dialogs));
    top->addWidget(activities);
    CopyButton = new QPushButton(u"Kopírovat"_s, this);
    CopyButton->setToolTip(u"Tabulku do schránky: název a hodnota, oddělené tabulátorem"_s);
    top->addWidget(CopyButton);
    return top;
}

// Starts without rows; ShowStatistics sets their number, which differs with the fit and the model.
QWidget* TStatisticsWindow::BuildOverviewPage(int RowHeight) {
    Table = new QTableWidget(0, 3, this);
    Table->setHorizontalHeaderLabels({u"Veličina"_s, u"Hodnota"_s, u"Co znamená"_s});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setWordWrap(false);
    Table->verticalHeader()->setDefaultSectionSize(RowHeight);
    return Table;
}

QWidget* TStatisticsWindow::BuildPredictionPage() {
    auto* prediction = new QWidget(this);
    auto* grid = new QGridLayout(prediction);
    grid->addWidget(new QLabel(u"x ="_s, prediction), 0, 0);
    PredictionX = new QLineEdit(prediction);
    grid->addWidget(PredictionX, 0, 1);
    PredictButton = new QPushButton(u"Předpovědět"_s, prediction);
    grid->addWidget(PredictButton, 0, 2);
    const QString captions[] = {LinePrediction, u"Interval spolehlivosti střední hodnoty:"_s,
                                u"Predikční interval nového měření:"_s};
    // Addresses of the label members, in the order of the captions, so one loop creates each value
    // label and stores it in its member.
    QLabel** values[] = {&PredictionY, &PredictionCi, &PredictionPi};
    for (int row = 0; row < 3; ++row) {
        auto* caption = new QLabel(captions[row], prediction);
        // Only the first caption is kept, because ShowStatistics puts a curve's name into it.
        if (row == 0)
            PredictionCaption = caption;
        grid->addWidget(caption, row + 1, 0, 1, 2);
        *values[row] = new QLabel(u"---"_s, prediction);
        (*values[row])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(*values[row], row + 1, 2);
    }
    auto* hint = new QLabel(u"Interval spolehlivosti říká, kde leží přímka (průměr y při tomto x); "
                            u"predikční interval, kam padne jedno nové měření. Ten je vždy širší."_s,
                            prediction);
    hint->setWordWrap(true);
    grid->addWidget(hint, 4, 0, 1, 3);
    ModelHint = new QLabel(prediction);
    ModelHint->setWordWrap(true);
    ModelHint->hide();
    grid->addWidget(ModelHint, 5, 0, 1, 3);
    // An empty row below the hints takes the spare height, so the rows above stay together at the
    // top.
    grid->setRowStretch(6, 1);
    // The room to spare goes right of the values, which stay beside their captions.
    grid->setColumnStretch(3, 1);
    return prediction;
}

QWidget* TStatisticsWindow::BuildResidualPage(int RowHeight) {
    // The page is remembered so that ShowResiduals can tell whether it is the one on show.
    auto* residuals = ResidualPage = new QWidget(this);
    auto* residualLayout = new QVBoxLayout(residuals);
    Plot = new TResidualPlot(residuals);
    residualLayout->addWidget(Plot, 0, Qt::AlignLeft);
    ResidualTable = new QTableView(residuals);
    // The model is a member of the window, not owned by the view.
    ResidualTable->setModel(&Residuals);
    ResidualTable->verticalHeader()->hide();
    ResidualTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    ResidualTable->setWordWrap(false);
    // Fixed widths: fitting them to the contents would read every one of ten thousand rows.
    ResidualTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    residualLayout->addWidget(ResidualTable, 1);
    return residuals;
}

void TStatisticsWindow::ConnectControls() {
    // Wraps a handler without arguments so that it runs under Guarded; Run is copied into the
    // slot, as this local lambda is gone by the time of the signal.
    const auto guarded = [this](auto Run) { return [this, Run] { Guarded(Dialogs, Run); }; };
    // Turning to the residuals' page fills it if a newer fit is waiting.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { ShowResiduals(); });
    connect(CopyButton, &QPushButton::clicked, this, guarded([this] { CopyClick(); }));
    connect(PredictButton, &QPushButton::clicked, this, guarded([this] { PredictClick(); }));
    connect(PredictionX, &QLineEdit::returnPressed, this, guarded([this] { PredictClick(); }));
    connect(LevelBox, &QComboBox::currentIndexChanged, this,
            [this](int Index) { Guarded(Dialogs, [this, Index] { LevelChange(Index); }); });
    // The box only tells the document; the window changes its texts on DigitsChanged below, so a
    // change made elsewhere takes the same path.
    connect(DigitsBox, &QSpinBox::valueChanged, this,
            [this](int Digits) { Guarded(Dialogs, [this, Digits] { Document.SetShownDigits(Digits); }); });
    connect(&Document, &TDocument::DigitsChanged, this,
            [this](int Digits) { Guarded(Dialogs, [this, Digits] { DigitsChange(Digits); }); });
    connect(&Document, &TDocument::PredictionChanged, this, guarded([this] { ShowPrediction(); }));
}

void TStatisticsWindow::NameControls() {
    const struct {
        QWidget* Control;
        QString Name;
        QString Description;
    } names[] = {
        {LevelBox, u"Spolehlivost"_s, u"Spolehlivost intervalů a kritické hodnoty t"_s},
        {DigitsBox, u"Platných číslic"_s, u"Na kolik platných číslic jsou čísla zaokrouhlena"_s},
        {PredictionX, u"x pro předpověď"_s, u"Hodnota x, pro kterou se předpoví y; Enter předpoví"_s},
        {Table, u"Přehled statistik"_s, u"Každý řádek: veličina, její hodnota a co znamená"_s},
        {ResidualTable, u"Tabulka reziduí"_s,
         u"Každý řádek jedna položka: x, y, hodnota přímky ŷ, reziduum e = y − ŷ a jeho čtverec"_s},
        {Plot, u"Graf reziduí"_s, u"Rezidua e proti x s nulovou čárou"_s},
    };
    // Names and descriptions for assistive technology: the plot and the tables have no caption
    // label of their own, so a screen reader would have nothing to announce.
    for (const auto& n : names) {
        n.Control->setAccessibleName(n.Name);
        n.Control->setAccessibleDescription(n.Description);
    }
}

// Rows as tall as the font needs, the overview's columns as wide as their texts at this size: set
// with the font, since measuring the texts after every fit would cost more than the statistics.
void TStatisticsWindow::FitToFont(double Factor) {
    const int rowHeight = QFontMetrics(font()).height() + 6;
    Table->verticalHeader()->setDefaultSectionSize(rowHeight);
    ResidualTable->verticalHeader()->setDefaultSectionSize(rowHeight);
    // At a factor of 1.2 the columns become 300 and 324 wide; the third takes what is left.
    Table->setColumnWidth(0, static_cast<int>(std::lround(250 * Factor)));
    Table->setColumnWidth(1, static_cast<int>(std::lround(270 * Factor)));
}

// Only a complete result replaces what the window shows.
void TStatisticsWindow::Compute() {
    // The document's call comes first in both branches, so if it throws, the members still hold
    // the previous fit.
    if (Document.Model() == TModel::Line) {
        Stats = Document.Statistics();
        Curve.reset();
    } else {
        std::shared_ptr<const TModelFit> curve = Document.ModelFit();
        // This pointer leads to the statistics inside the curve but shares ownership of the whole
        // curve, so they live as long as Stats does. It must be made before curve is moved from.
        Stats = std::shared_ptr<const TStatistics>(curve, &curve->Stats);
        Curve = std::move(curve);
    }
    // Set before the call, which otherwise would return at once; when another page is shown, the
    // mark stays for the tab change.
    ResidualsOutdated = true;
    ShowResiduals();
    ShowStatistics();
    ShowPrediction();
}

// A closed window computes nothing; it catches up when it is shown again.
// The residuals' table and plot are filled only while their page is shown: ten thousand rows
// laid out anew after every fit would cost the commands more than the statistics do.
void TStatisticsWindow::ShowResiduals() {
    if (!ResidualsOutdated || Tabs->currentWidget() != ResidualPage)
        return;
    ResidualsOutdated = false;
    std::vector<double> x, y;
    if (Curve) {
        // The residuals of the line, in the coordinates where it was fitted.
        x = Curve->X;
        y = Curve->Y;
    } else {
        // The number of residuals is the reach, so items added after the fit do not appear without
        // a residual.
        CopyItems(Document.Items(), Stats->Residuals.size(), x, y);
    }
    // The plot gets a copy of x before the model takes the vector itself; the other way round the
    // plot would be empty.
    Plot->SetData(x, Stats->Residuals);
    Residuals.SetData(std::move(x), std::move(y), *Stats, Document.DecimalSeparator, Document.ShownDigits());
}

// Leaves only a mark while the window is hidden; showEvent does the work then, once, however many
// fits there were.
void TStatisticsWindow::Refresh() {
    if (!isVisible()) {
        Outdated = true;
        return;
    }
    Compute();
}

void TStatisticsWindow::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (Outdated) {
        // Cleared before computing, so a list that cannot be fitted is reported at this showing
        // and not again at each later one.
        Outdated = false;
        Guarded(Dialogs, [this] { Compute(); });
    }
}

// The intervals of the fit the window shows, at the document's level; the rest stays the same.
void TStatisticsWindow::FollowLevel() {
    const auto at = std::find(std::begin(Levels), std::end(Levels), Document.Level());
    if (at != std::end(Levels)) {
        // Without the blocker, setting the index would call LevelChange and send the level back to
        // the document that has just announced it.
        const QSignalBlocker quiet(LevelBox);
        LevelBox->setCurrentIndex(static_cast<int>(at - std::begin(Levels)));
    }
    // Nothing to do when the level is already applied, or when Stats is still the empty result
    // with N = 0.
    if (Stats->Level == Document.Level() || Stats->N < 1)
        return;
    // A curve's statistics lie inside the shared fit, so the document is asked for a new one
    // instead of changing them here.
    if (Curve) {
        Compute();
        return;
    }
    // Stats is shared and read-only, so the level is applied to a copy. The residuals do not
    // depend on the level, and their page is not marked as outdated.
    auto stats = std::make_shared<TStatistics>(*Stats);
    ApplyLevel(*stats, Document.Level());
    Stats = std::move(stats);
    ShowStatistics();
    ShowPrediction();
}

// A curve's own rows first, then those of its line.
std::vector<TStatisticsRow> TStatisticsWindow::Rows() const {
    const char16_t sep = Document.DecimalSeparator;
    return Curve ? ModelStatisticsRows(*Curve, sep, Document.ShownDigits())
                 : StatisticsRows(*Stats, sep, Document.ShownDigits());
}

TPrediction TStatisticsWindow::PredictAt(double X) const {
    return Curve ? PredictModel(*Curve, X) : Predict(*Stats, X);
}

void TStatisticsWindow::ShowStatistics() {
    const std::vector<TStatisticsRow> rows = Rows();
    // Updates are held back while the cells change, so the table repaints once and not for every
    // cell.
    Table->setUpdatesEnabled(false);
    Table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TStatisticsRow& row = rows[static_cast<std::size_t>(i)];
        const QString cells[] = {Text(row.Name), Text(row.Value), Text(row.Explanation)};
        for (int column = 0; column < 3; ++column) {
            QTableWidgetItem* item = Table->item(i, column);
            // Existing cells are reused and only missing ones created; the table owns them and
            // deletes those of rows that setRowCount removes.
            if (!item) {
                item = new QTableWidgetItem;
                Table->setItem(i, column, item);
            }
            item->setText(cells[column]);
        }
        Table->item(i, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The row is read by the name of its quantity.
        QTableWidgetItem* header = Table->verticalHeaderItem(i);
        // The vertical header is hidden, but its items still carry the name for assistive
        // technology.
        if (!header) {
            header = new QTableWidgetItem;
            Table->setVerticalHeaderItem(i, header);
        }
        header->setData(Qt::AccessibleTextRole, cells[0]);
    }
    Table->setUpdatesEnabled(true);
    // The empty result also counts as enough, so that a window without a fit shows no note about
    // too few items.
    const bool enough = Stats->N < 1 || HasInference(*Stats);
    QStringList notes;
    if (!enough)
        notes << Text(NotEnoughItemsText(*Stats));
    if (Curve)
        for (const std::u16string& note : ModelNotes(*Curve, Document.DecimalSeparator))
            notes << Text(note);
    Note->setText(notes.join(u'\n'));
    Note->setVisible(!notes.isEmpty());
    const std::u16string asymmetric = Curve ? AsymmetricText(Curve->Model) : std::u16string();
    // Returns to the line's caption as soon as there is no curve, since the same label serves
    // both.
    PredictionCaption->setText(Curve ? u"Předpověď ŷ (%1):"_s.arg(Text(ModelCaption(Curve->Model)))
                                     : LinePrediction);
    ModelHint->setText(Text(asymmetric));
    ModelHint->setVisible(!asymmetric.empty());
}

void TStatisticsWindow::ShowPrediction() {
    // The document keeps x, not the result, so after a new fit, level or model the same x is
    // predicted again. Without an x the dashes return.
    const std::optional<double> at = Document.PredictionX();
    if (!at) {
        for (QLabel* label : {PredictionY, PredictionCi, PredictionPi})
            label->setText(u"---"_s);
        return;
    }
    // Computed before any label is touched, so if it throws, the three values still belong
    // together.
    const TPrediction p = PredictAt(*at);
    const char16_t sep = Document.DecimalSeparator;
    const int digits = Document.ShownDigits();
    PredictionY->setText(Text(FormatStatistic(p.Y, sep, digits)));
    PredictionCi->setText(Text(FormatInterval(p.CiLo, p.CiHi, sep, digits)));
    PredictionPi->setText(Text(FormatInterval(p.PiLo, p.PiHi, sep, digits)));
}

// Read as "Uložit položku" reads a field; a value it refuses changes nothing.
void TStatisticsWindow::PredictClick() {
    const ParseOutcome r = ParseNumber(PredictionX->text().toStdU16String(), Document.DecimalSeparator);
    // An overflowing number is raised as an error, while other unreadable input only gets a
    // message.
    if (r.Status == ParseStatus::Overflow)
        throw EFloatingPointError("Floating point overflow");
    if (r.Status != ParseStatus::Accepted) {
        Dialogs.ShowMessage(NotANumberX);
        return;
    }
    // A curve may be fitted in converted coordinates; NaN here means that its model has no place
    // for this x, as when it needs a positive one.
    if (Curve && std::isnan(CarriedX(Curve->Model, r.Value))) {
        Dialogs.ShowMessage(Text(NeedsPositiveText(Curve->Model, true)));
        return;
    }
    // A prediction beyond the double range throws before anything is shown.
    PredictAt(r.Value);
    // Stored only after the trial above has succeeded, so the document never receives an x from
    // here that this fit cannot predict.
    Document.SetPredictionX(r.Value);
    ShowPrediction();
}

void TStatisticsWindow::CopyClick() {
    QGuiApplication::clipboard()->setText(Text(StatisticsTabText(Rows())));
}

void TStatisticsWindow::LevelChange(int Index) {
    // The index is -1 when nothing is selected. The window changes later, through FollowLevel,
    // when the document announces its new mode.
    if (Index >= 0 && Index < static_cast<int>(std::size(Levels)))
        Document.SetLevel(Levels[Index]);
}

void TStatisticsWindow::DigitsChange(int Digits) {
    // The change may come from this very box or from elsewhere. Only in the second case is the box
    // set, with its signal blocked so that the number does not go back to the document.
    if (DigitsBox->value() != Digits) {
        const QSignalBlocker quiet(DigitsBox);
        DigitsBox->setValue(Digits);
    }
    // The three displays are formatted anew from the fit at hand; nothing is fitted again.
    Residuals.SetDigits(Digits);
    ShowStatistics();
    ShowPrediction();
}
