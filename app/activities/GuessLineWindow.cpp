/*
 * Runs a game in which the pupil fits a line by eye and is scored against the least-squares line.
 * A round starts by filling Game, hiding the best line and placing a default own line; dragging
 * the handles or typing a and b then changes Chart->Own, the one place where the own line is kept.
 * Evaluating sets BestShown, which makes the chart's view compute and show the fit, and the score
 * comes from that same view. The table and ScoreSum grow together over the window's life, so the
 * average covers all scored rounds, whatever their data.
 */
#include "app/activities/GuessLineWindow.h"

#include "app/activities/ActivityChart.h"
#include "app/activities/ActivityView.h"
#include "app/shared/Dialogs.h"
#include "chartscale/ChartScale.h"
#include "document/Document.h"
#include "model/NumberEntry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Size of a generated data set only; copied items keep their own count.
constexpr int GameItems = 12;

} // namespace

TGuessLineWindow::TGuessLineWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    setWindowTitle(u"Odhadni přímku"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    auto* top = new QHBoxLayout;
    auto* source = new QLabel(u"&Data:"_s, this);
    top->addWidget(source);
    SourceBox = new QComboBox(this);
    source->setBuddy(SourceBox);
    SourceBox->addItems({u"vygenerovaná ze semínka"_s, u"položky programu (kopie)"_s});
    top->addWidget(SourceBox);
    top->addSpacing(12);
    SeedBox = AddSeedBox(*top, *this);
    top->addSpacing(12);
    // The own line typed, for the keyboard, and read back while it is dragged.
    for (auto [edit, caption] :
         {std::pair{&SlopeEdit, u"Vaše přímka: &a ="_s}, std::pair{&InterceptEdit, u"&b ="_s}}) {
        // The label is the edit's buddy, so its Alt shortcut moves the focus into the field.
        auto* label = new QLabel(caption, this);
        *edit = new QLineEdit(this);
        (*edit)->setFixedWidth((*edit)->fontMetrics().horizontalAdvance(u"−0,000000"_s) + 12);
        label->setBuddy(*edit);
        top->addWidget(label);
        top->addWidget(*edit);
        // editingFinished comes on Enter or when the field loses focus, so a half-typed number is
        // not read.
        connect(*edit, &QLineEdit::editingFinished, this,
                [this] { Guarded(Dialogs, [this] { TypeOwnLine(); }); });
    }
    top->addStretch();
    NewRoundButton = new QPushButton(u"&Nové kolo"_s, this);
    EvaluateButton = new QPushButton(u"&Vyhodnotit"_s, this);
    EvaluateButton->setDefault(true);
    top->addWidget(NewRoundButton);
    top->addWidget(EvaluateButton);

    // The chart calls this for a fresh view, so a change to Game, BestShown or the separator shows
    // at the next repaint. It reads Chart->Own, so it may run only once Chart has been assigned.
    Chart = new TActivityChart(
        [this] {
            TChartView view = OwnDataView(Game.X, Game.Y, BestShown, Document.DecimalSeparator);
            view.Layers.OwnLine = true;
            view.Own = Chart->Own;
            return view;
        },
        this);
    ScoreText = CreateNote(
        u"Táhněte za čtverečky vlastní přímku tak, aby šla datům co nejblíž, a stiskněte „Vyhodnotit“. "
        u"Skóre = 100 % · S nejlepší přímky / S vaší přímky, kde S je součet čtverců reziduí "
        u"(svislých odchylek od přímky): "
        u"100 % má jen nejlepší přímka."_s,
        *this);
    Rounds = CreateRoundsTable({u"Kolo"_s, u"Data"_s, u"S vaší přímky"_s, u"S nejlepší přímky"_s, u"Skóre"_s},
                               *this);
    Average = new QLabel(this);
    LayOutGame(*this, top, Chart, ScoreText, Rounds, Average);
    connect(Chart, &TActivityChart::OwnLineMoved, this, &TGuessLineWindow::ShowOwnLine);

    // Generated data go on with the next seed, which starts the round; the items are copied anew.
    connect(NewRoundButton, &QPushButton::clicked, this, [this] {
        // Changing the seed is enough here, because the seed box's handler starts the round;
        // calling NewRound as well would start it twice. The remainder wraps the seed within its
        // range: 41 gives 42, and 999999 gives 0 + 1 = 1.
        if (SourceBox->currentIndex() == 0)
            SeedBox->setValue(SeedBox->value() % SeedBox->maximum() + 1);
        else
            Guarded(Dialogs, [this] { NewRound(); });
    });
    connect(EvaluateButton, &QPushButton::clicked, this,
            [this] { Guarded(Dialogs, [this] { Evaluate(); }); });
    connect(SourceBox, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(Dialogs, [this] { NewRound(); }); });
    // Another seed is another data set at once; the program's items have no seed.
    connect(SeedBox, &QSpinBox::valueChanged, this, [this] {
        if (SourceBox->currentIndex() == 0)
            Guarded(Dialogs, [this] { NewRound(); });
    });
    // The first round comes last because it uses the boxes, the chart and the buttons made above.
    NewRound();
}

void TGuessLineWindow::NewRound() {
    if (SourceBox->currentIndex() == 0) {
        Game = LineGameData(GameItems, static_cast<std::uint64_t>(SeedBox->value()));
    } else {
        const TItemList& items = Document.Items();
        // The items start at index 1. They are copied, so later edits in the document do not alter
        // a round in play.
        Game.X.assign(items.X + 1, items.X + 1 + items.Count);
        Game.Y.assign(items.Y + 1, items.Y + 1 + items.Count);
    }
    // Cleared before the view is asked for below, since the view includes the best line whenever
    // this is set.
    BestShown = false;
    // The starting line is worked out from the new data's view and axes, so Game has to be filled
    // by now.
    Chart->Own = DefaultOwnLine(Chart->View(), Chart->Geometry());
    // Fewer than two points determine no line, so such a round cannot be evaluated.
    EvaluateButton->setEnabled(Game.X.size() >= 2);
    ShowOwnLine();
    Chart->update();
}

// Writes the chart's line back into both fields. setText does not emit editingFinished, so this
// cannot call TypeOwnLine again.
void TGuessLineWindow::ShowOwnLine() {
    // Four digits, as a pupil reads a line off the chart; the text from its start.
    SlopeEdit->setText(NumberText(Chart->Own.Slope(), Document.DecimalSeparator));
    InterceptEdit->setText(NumberText(Chart->Own.Intercept(), Document.DecimalSeparator));
    SlopeEdit->setCursorPosition(0);
    InterceptEdit->setCursorPosition(0);
}

// Placed across the middle three fifths of the x axis, as the class chart's typed line is.
void TGuessLineWindow::TypeOwnLine() {
    const char16_t sep = Document.DecimalSeparator;
    const ParseOutcome a = ParseNumber(SlopeEdit->text().toStdU16String(), sep);
    const ParseOutcome b = ParseNumber(InterceptEdit->text().toStdU16String(), sep);
    // Both numbers must be readable before the line moves; otherwise the call below puts the
    // present line's values back over the typed text.
    if (a.Status == ParseStatus::Accepted && b.Status == ParseStatus::Accepted) {
        const TChartGeometry g = Chart->Geometry();
        const double span = g.XAxis.Max - g.XAxis.Min;
        // On an axis from 0 to 10 the handles go to x = 2 and x = 8; with a = 1.5 and b = 1 their
        // heights are 4 and 13.
        const double x1 = g.XAxis.Min + 0.2 * span, x2 = g.XAxis.Min + 0.8 * span;
        Chart->Own = {QPointF(x1, a.Value * x1 + b.Value), QPointF(x2, a.Value * x2 + b.Value)};
        Chart->update();
    }
    ShowOwnLine();
}

void TGuessLineWindow::Evaluate() {
    // A round is scored once; a second call would add another row and count its score twice.
    if (BestShown || Game.X.size() < 2)
        return;
    // Set before the view is taken, or the view would come without a fit to score against.
    BestShown = true;
    EvaluateButton->setEnabled(false);
    const TChartView view = Chart->View();
    Chart->update();
    // When no line could be fitted the round stays closed, without a score or a row.
    if (!view.HasFit)
        return;
    const char16_t sep = Document.DecimalSeparator;
    // Both sums use the full-precision coefficients, not the rounded ones in the fields.
    const double best = SumOfSquares(Game.X, Game.Y, view.Fit.Slope, view.Fit.Intercept);
    const double own = SumOfSquares(Game.X, Game.Y, Chart->Own.Slope(), Chart->Own.Intercept());
    // The score is in per cent while PercentText takes a share, hence the division by 100: sums of
    // 4 (best) and 5 (own) give 80, passed on as 0.8.
    const double score = LineScore(own, best);
    ScoreText->setText(u"Skóre = 100 % · S nejlepší / S vaší = 100 % · %1 / %2 = %3. Nejlepší přímka je "
                       u"teď vidět červeně; vaše modře."_s.arg(SumText(best, sep), SumText(own, sep),
                                                               PercentText(score / 100.0, sep)));
    const QString source =
        SourceBox->currentIndex() == 0 ? u"semínko %1"_s.arg(SeedBox->value()) : u"položky programu"_s;
    // Read before the row is added, so row + 1 is both this round's number and the count of scores
    // in ScoreSum: with 2 rows present and a new sum of 262.5 the average is 262.5 / 3 = 87.5.
    const int row = Rounds->rowCount();
    AddRound(*Rounds, {QString::number(row + 1), source, SumText(own, sep), SumText(best, sep),
                       PercentText(score / 100.0, sep)});
    ScoreSum += score;
    Average->setText(AverageScoreText(row + 1, PercentText(ScoreSum / (row + 1) / 100.0, sep)));
}
