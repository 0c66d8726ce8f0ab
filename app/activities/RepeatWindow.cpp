/*
 * Simulates new measurements from the fitted line, shuffles y against x, and shows the slopes of
 * both as histograms with a text of counts below. Run takes the document's statistics once and
 * hands them to ShowSimulation and ShowShuffles, which read K and the seed from the same two
 * boxes. The simulated lines go into the document's TRepeatedLines, whose Changed signal repaints
 * the chart here. The document's change signals for items, fit and mode lead to Outdate, which
 * empties both results until Run is called again.
 */
#include "app/activities/RepeatWindow.h"

#include "app/activities/ActivityChart.h"
#include "app/activities/ActivityView.h"
#include "app/activities/HistogramView.h"
#include "app/activities/RepeatedLines.h"
#include "app/shared/Dialogs.h"
#include "document/Document.h"
#include "stats/StatisticsTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// Qt::Window makes this a window of its own even with a Parent, which still owns it. The two pages
// must be built before the connections and the closing Outdate, since these use Chart, the
// histograms and the notes that the pages create.
TRepeatWindow::TRepeatWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    setWindowTitle(u"Co kdybychom měřili znovu"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    auto* top = new QHBoxLayout;
    auto* repeats = new QLabel(u"Počet opakování &K:"_s, this);
    top->addWidget(repeats);
    RepeatsBox = new QSpinBox(this);
    repeats->setBuddy(RepeatsBox);
    // The range comes before the value: a new QSpinBox ends at 99 and would cut 200 down to that.
    RepeatsBox->setRange(MinRepeats, MaxRepeats);
    RepeatsBox->setValue(200);
    RepeatsBox->setSingleStep(20);
    top->addWidget(RepeatsBox);
    top->addSpacing(12);
    SeedBox = AddSeedBox(*top, *this);
    NewSeedButton = new QPushButton(u"&Jiné semínko"_s, this);
    top->addWidget(NewSeedButton);
    top->addStretch();
    RunButton = new QPushButton(u"&Spustit"_s, this);
    RunButton->setDefault(true);
    top->addWidget(RunButton);

    Tabs = new QTabWidget(this);
    Tabs->addTab(BuildSimulationPage(), u"Měřit znovu"_s);
    Tabs->addTab(BuildShufflePage(), u"Náhodné přeházení"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Tabs, 1);
    resize(1000, 620);

    connect(NewSeedButton, &QPushButton::clicked, this, [this] {
        // Steps to the next seed and wraps within 1 to the maximum M: 41 gives 42, and M gives M %
        // M + 1 = 1, so 0 never comes out.
        SeedBox->setValue(SeedBox->value() % SeedBox->maximum() + 1);
        Guarded(Dialogs, [this] { Run(); });
    });
    connect(RunButton, &QPushButton::clicked, this, [this] { Guarded(Dialogs, [this] { Run(); }); });
    // A result holds only for the items, fit and mode it was computed from, so a change of one of
    // them empties the window instead of computing again.
    for (auto change : {&TDocument::ItemsChanged, &TDocument::FitChanged, &TDocument::ModeChanged})
        connect(&Document, change, this, [this] { Outdate(); });
    connect(&TRepeatedLines::Of(Document), &TRepeatedLines::Changed, Chart, qOverload<>(&QWidget::update));
    Outdate();
}

QWidget* TRepeatWindow::BuildSimulationPage() {
    auto* page = new QWidget(this);
    // The chart gets a function, not a finished view: each call reads the document and the stored
    // lines afresh, so update() is enough to show new ones. The repeats layer is switched on here
    // whatever the class chart's own switch says.
    Chart = new TActivityChart(
        [this] {
            TChartView view = DocumentView(Document);
            view.Layers.Repeats = true;
            view.Faint = TRepeatedLines::Of(Document).Lines();
            return view;
        },
        page);
    SimulatedSlopes = new THistogramView(page);
    // The note starts empty; Outdate, at the end of the constructor, puts the first text in it.
    SimulationText = CreateNote(QString(), *page, 4);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(Chart, 1);
    pictures->addWidget(SimulatedSlopes, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(pictures, 1);
    layout->addWidget(SimulationText);
    return page;
}

QWidget* TRepeatWindow::BuildShufflePage() {
    auto* page = new QWidget(this);
    ShuffledSlopes = new THistogramView(page);
    ShuffleText = CreateNote(QString(), *page, 4);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ShuffledSlopes, 1);
    layout->addWidget(ShuffleText);
    return page;
}

// Empties both results and pictures and puts the prompts back. The faint lines are not dropped
// here: TRepeatedLines clears itself on the same document signals.
void TRepeatWindow::Outdate() {
    Simulated = {};
    Shuffled = {};
    SimulatedSlopes->SetPicture({});
    ShuffledSlopes->SetPicture({});
    const QString text =
        u"Stiskněte „Spustit“: z přímky a z s se nasimuluje K nových měření ve stejných x."_s;
    SimulationText->setText(text);
    ShuffleText->setText(u"Stiskněte „Spustit“: hodnoty y se K krát náhodně přehází vůči x a pokaždé se "
                         u"spočítá sklon. Tak vypadají sklony, když y na x nezávisí."_s);
    // update() only schedules a paint, so it does not matter whether TRepeatedLines clears its
    // lines before or after this call.
    Chart->update();
}

void TRepeatWindow::Run() {
    // Holding the shared pointer keeps the statistics alive for both Show methods, which take them
    // by reference.
    const std::shared_ptr<const TStatistics> stats = Document.Statistics();
    // Both parts need a finite slope and s and enough items for inference; without them the old
    // results go and the notes say why.
    if (!stats || !HasInference(*stats) || !std::isfinite(stats->A) || !std::isfinite(stats->S)) {
        // Outdate must come first, because it writes its own prompts into both notes and would
        // overwrite the reason.
        Outdate();
        const QString why =
            stats ? QString::fromStdU16String(NotEnoughItemsText(*stats)) : u"Žádné položky."_s;
        SimulationText->setText(why);
        ShuffleText->setText(why);
        return;
    }
    ShowSimulation(*stats);
    ShowShuffles(*stats);
}

void TRepeatWindow::ShowSimulation(const TStatistics& Stats) {
    const TItemList& items = Document.Items();
    // The item arrays count from 1, so the span starts at X + 1 and covers items 1 to N.
    const std::span<const double> x{items.X + 1, static_cast<std::size_t>(Stats.N)};
    const int k = RepeatsBox->value();
    const auto seed = static_cast<std::uint64_t>(SeedBox->value());
    // For a line through the origin the intercept is passed as 0 and the flag after s is true.
    const TRepeatSource source{
        Stats.A,        Stats.Intercept ? Stats.B : 0.0, Stats.S, !Stats.Intercept, Stats.CiALo, Stats.CiAHi,
        Stats.TQuantile};
    Simulated = SimulateMeasurements(x, source, k, seed);
    std::vector<TFaintLine> lines;
    for (std::size_t i = 0; i < Simulated.Slopes.size(); ++i)
        lines.push_back({Simulated.Slopes[i], Simulated.Intercepts[i]});
    // SetLines emits Changed, which schedules the repaint of Chart.
    TRepeatedLines::Of(Document).SetLines(std::move(lines));

    const char16_t sep = Document.DecimalSeparator;
    THistogramPicture picture;
    picture.Values = Simulated.Slopes;
    // Four standard errors to each side hold nearly all of a normal distribution: a = 2 and se(a)
    // = 0.1 give an axis from 1.6 to 2.4.
    picture.Lo = Stats.A - 4.0 * Stats.SeA;
    picture.Hi = Stats.A + 4.0 * Stats.SeA;
    picture.Normal = {{Stats.A, Stats.SeA}};
    picture.Interval = {{Stats.CiALo, Stats.CiAHi}};
    picture.Marks = {{Stats.A, u"a = "_s + NumberText(Stats.A, sep)}};
    picture.Title = u"sklony simulovaných měření; křivka: normální rozdělení se středem a a směrodatnou "
                    u"odchylkou se(a)"_s;
    picture.Separator = sep;
    SimulatedSlopes->SetPicture(std::move(picture));

    const QString level = QString::fromStdU16String(FormatLevel(Stats.Level, sep));
    // The simulated slopes are normal around a with sd se(a), and the interval reaches t standard
    // errors to each side, so the share expected inside is 2Φ(t) − 1. At 95 % with 10 degrees of
    // freedom t is about 2.228, which gives about 97.4 %.
    const double expected = 2.0 * NormalCdf(Stats.TQuantile) - 1.0;
    // One arg call fills all twelve places in a single pass, so a percent sign inside a filled-in
    // value cannot be taken for a place. The counts are divided by double(k), as whole numbers
    // would lose the fraction: 190 of 200 is 0.95.
    SimulationText->setText(
        u"Semínko %1, K = %2. Sklonů uvnitř %3 intervalu spolehlivosti z dat %4 (zeleně): %5 z %2 = %6; "
        u"čekáme %7, o něco víc než %3, protože simulace bere σ = s a interval počítá s t(%8) místo "
        u"normálního rozdělení. Simulovaných měření, jejichž vlastní %3 interval obsahuje a = %9: %10 z %2 = "
        u"%11 (čekáme %3). Směrodatná chyba se(a) = %12 je právě směrodatná odchylka těchto sklonů."_s.arg(
            QString::number(SeedBox->value()), QString::number(k), level,
            QString::fromStdU16String(FormatInterval(Stats.CiALo, Stats.CiAHi, sep, 4)),
            QString::number(Simulated.InsideData), PercentText(Simulated.InsideData / double(k), sep),
            PercentText(expected, sep), QString::number(Stats.Df), NumberText(Stats.A, sep),
            QString::number(Simulated.CoveringA), PercentText(Simulated.CoveringA / double(k), sep),
            NumberText(Stats.SeA, sep)));
}

void TRepeatWindow::ShowShuffles(const TStatistics& Stats) {
    const TItemList& items = Document.Items();
    const auto n = static_cast<std::size_t>(Stats.N);
    const int k = RepeatsBox->value();
    const auto seed = static_cast<std::uint64_t>(SeedBox->value());
    // The data's own slope goes in as the one to compare with; AtLeastAsExtreme counts the
    // shuffles that reach it.
    Shuffled = ShuffleSlopes({items.X + 1, n}, {items.Y + 1, n}, !Stats.Intercept, Stats.A, k, seed);
    const char16_t sep = Document.DecimalSeparator;
    // Starting from |a| keeps both marks, a and −a, on the axis even when the shuffled slopes are
    // all flatter. With a = 2 and a steepest shuffled slope of −2.5, reach is 2.5 and the axis
    // runs from −2.75 to 2.75.
    double reach = std::fabs(Stats.A);
    for (double slope : Shuffled.Slopes)
        reach = std::max(reach, std::fabs(slope));
    THistogramPicture picture;
    picture.Values = Shuffled.Slopes;
    picture.Lo = -1.1 * reach;
    picture.Hi = 1.1 * reach;
    // Distance from zero counts in both directions, so −a is marked as well as a.
    picture.Marks = {{Stats.A, u"a = "_s + NumberText(Stats.A, sep)}, {-Stats.A, u"−a"_s}};
    picture.Title = u"sklon po náhodném přeházení y vůči x"_s;
    picture.Separator = sep;
    ShuffledSlopes->SetPicture(std::move(picture));
    // Place %7 stands right after the share and is empty unless no shuffle reached a. A share of 0
    // then gets the note that it is below 1/K, which is 0.5 % for K = 200.
    ShuffleText->setText(
        u"Semínko %1, K = %2. Přeházení se sklonem aspoň tak daleko od nuly jako sklon dat a = %3: "
        u"%4 z %2 = %5%7. Test t téže otázky (je sklon nulový?) dává p = %6. Obojí udává, jak často by "
        u"bez závislosti y na x vyšel sklon aspoň tak strmý."_s.arg(
            QString::number(SeedBox->value()), QString::number(k), NumberText(Stats.A, sep),
            QString::number(Shuffled.AtLeastAsExtreme),
            PercentText(Shuffled.AtLeastAsExtreme / double(k), sep),
            QString::fromStdU16String(FormatPValue(Stats.PA, sep, 4)),
            Shuffled.AtLeastAsExtreme == 0 ? u" (podíl je menší než 1/K; víc opakování ho zpřesní)"_s
                                           : QString()));
}
