/*
 * Runs a game of guessing the correlation coefficient of a generated cloud. The seed and the round
 * number determine each cloud, and its r is computed as soon as it is made but kept back until a
 * guess is accepted. Accepting one sets Shown, which closes the round and lets the chart's view
 * include the fitted line. Changing the seed starts again from round 1, while the table and the
 * score sum carry on.
 */
#include "app/activities/GuessRWindow.h"

#include "app/activities/ActivityChart.h"
#include "app/activities/ActivityView.h"
#include "app/shared/Dialogs.h"
#include "document/Document.h"
#include "model/NumberEntry.h"
#include "stats/Statistics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int GameItems = 40;

// Each round's cloud from the seed shown and the round's number, so that a class given the same
// seed plays the same rounds.
std::uint64_t RoundSeed(int Seed, int Round) {
    // Seed 1 in round 2 gives 1011, seed 2 in round 1 gives 2019. Neighbouring seeds first share a
    // cloud after more than 1009 rounds: seed 1 reaches 2019 in round 1010.
    return static_cast<std::uint64_t>(Seed) * 1009u + static_cast<std::uint64_t>(Round);
}

} // namespace

TGuessRWindow::TGuessRWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    setWindowTitle(u"Odhadni r"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    auto* top = new QHBoxLayout;
    SeedBox = AddSeedBox(*top, *this);
    top->addSpacing(12);
    auto* label = new QLabel(u"Váš odhad &r:"_s, this);
    GuessEdit = new QLineEdit(this);
    GuessEdit->setFixedWidth(GuessEdit->fontMetrics().horizontalAdvance(u"−0,000"_s) + 16);
    label->setBuddy(GuessEdit);
    top->addWidget(label);
    top->addWidget(GuessEdit);
    EvaluateButton = new QPushButton(u"&Vyhodnotit"_s, this);
    EvaluateButton->setDefault(true);
    NextButton = new QPushButton(u"&Další kolo"_s, this);
    top->addWidget(EvaluateButton);
    top->addWidget(NextButton);
    top->addStretch();

    Chart = new TActivityChart(
        [this] { return OwnDataView(Game.X, Game.Y, Shown, Document.DecimalSeparator); }, this);
    ResultText = CreateNote(u"Odhadněte korelační koeficient r (od −1 do 1) a stiskněte „Vyhodnotit“. "
                            u"Skóre = 100 · (1 − |odhad − r|)."_s,
                            *this);
    Rounds = CreateRoundsTable({u"Kolo"_s, u"Odhad"_s, u"Skutečné r"_s, u"Sklon a"_s, u"Skóre"_s}, *this);
    Average = new QLabel(this);
    LayOutGame(*this, top, Chart, ResultText, Rounds, Average);

    connect(EvaluateButton, &QPushButton::clicked, this,
            [this] { Guarded(Dialogs, [this] { Evaluate(); }); });
    // Enter in the field evaluates too; pressing it again does nothing, as Evaluate returns once
    // the round is shown.
    connect(GuessEdit, &QLineEdit::returnPressed, this, [this] { Guarded(Dialogs, [this] { Evaluate(); }); });
    connect(NextButton, &QPushButton::clicked, this, [this] { Guarded(Dialogs, [this] { NewRound(); }); });
    connect(SeedBox, &QSpinBox::valueChanged, this, [this] {
        // NewRound adds one before use, so 0 makes the new seed begin with round 1.
        Round = 0;
        Guarded(Dialogs, [this] { NewRound(); });
    });
    NewRound();
}

void TGuessRWindow::NewRound() {
    ++Round;
    const std::uint64_t seed = RoundSeed(SeedBox->value(), Round);
    // One seed both picks the correlation aimed at and generates the points, so the whole round
    // can be repeated from it.
    Game = CorrelationGameData(GameItems, CorrelationToGuess(seed), seed);
    // Guesses are scored against the r of the points actually drawn, not the value the generator
    // was asked for.
    R = Correlation(Game.X, Game.Y);
    // Reset before the chart repaints, or the new cloud would appear with its line already drawn.
    Shown = false;
    GuessEdit->clear();
    GuessEdit->setFocus();
    EvaluateButton->setEnabled(true);
    ResultText->setText(u"Kolo %1. Odhadněte korelační koeficient r (od −1 do 1) a stiskněte „Vyhodnotit“. "
                        u"Skóre = 100 · (1 − |odhad − r|)."_s.arg(Round));
    Chart->update();
}

void TGuessRWindow::Evaluate() {
    if (Shown)
        return;
    const char16_t sep = Document.DecimalSeparator;
    // The true minus, as the program writes negative numbers, is read as a minus.
    const ParseOutcome guess = ParseNumber(GuessEdit->text().replace(u'\u2212', u'-').toStdU16String(), sep);
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused too. A refused guess leaves the round open for another try.
    if (guess.Status != ParseStatus::Accepted || !(std::fabs(guess.Value) <= 1.0)) {
        ResultText->setText(u"Napište číslo od −1 do 1, například 0"_s + QChar(sep) + u"7 nebo −0"_s +
                            QChar(sep) + u"3."_s);
        return;
    }
    // Has to precede the call for the view, which fits the line only when this is set.
    Shown = true;
    EvaluateButton->setEnabled(false);
    const TChartView view = Chart->View();
    Chart->update();
    // By the formula shown to the pupil, a guess of 0.7 for r = 0.55 is off by 0.15 and scores 85.
    const double score = CorrelationScore(guess.Value, R);
    // The line serves only as a comparison here, so a failed fit leaves the slope unavailable but
    // the round still counts.
    const double slope = view.HasFit ? view.Fit.Slope : NotAvailable;
    ResultText->setText(u"Skutečné r = %1, váš odhad %2, skóre 100 · (1 − %3) = %4. Sklon přímky a = %5: "
                        u"r neříká, jak strmá je přímka, ale jak těsně k ní body leží."_s.arg(
                            NumberText(R, sep, 3), NumberText(guess.Value, sep, 3),
                            NumberText(std::fabs(guess.Value - R), sep, 3), NumberText(score, sep, 3),
                            NumberText(slope, sep, 3)));
    AddRound(*Rounds, {QString::number(Round), NumberText(guess.Value, sep, 3), NumberText(R, sep, 3),
                       NumberText(slope, sep, 3), NumberText(score, sep, 3)});
    // The row is already in the table, so row + 1 is the number of rounds scored. Round would not
    // do as the divisor, because it restarts with each new seed and also counts skipped clouds.
    const int row = Rounds->rowCount() - 1;
    ScoreSum += score;
    Average->setText(AverageScoreText(row + 1, NumberText(ScoreSum / (row + 1), sep, 3)));
}
