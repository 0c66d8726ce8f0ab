/*
 * Checks a hand calculation step by step and explains each result beside the typed value. Every
 * change of a typed text or of the document runs Check, which passes all the texts and the current
 * statistics to CheckHandCalculation, keeps the outcome in Last and has ShowVerdicts display it. A
 * step's number serves as its index in Rows, in Last.Steps and in the grid, so the three must keep
 * the same order. Exact values stay hidden until their button is pressed, and the next check hides
 * them again.
 */
#include "app/activities/HandCheckWindow.h"

#include "app/activities/ActivityView.h"
#include "app/shared/Dialogs.h"
#include "document/Document.h"
#include "stats/StatisticsTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Copies the characters, so it may be given a temporary string such as the result of
// FormatStatistic.
QString Text(std::u16string_view Value) {
    return QString::fromUtf16(Value.data(), static_cast<qsizetype>(Value.size()));
}

// A consequence without a named cause comes from rounding in the pupil's intermediate results, not
// from a mistaken step.
QString CausesText(const std::vector<TStep>& Causes) {
    if (Causes.empty())
        return u"důsledek vašich zaokrouhlených mezivýsledků"_s;
    QStringList names;
    for (TStep step : Causes)
        names << Text(StepName(step));
    return u"důsledek chyby v "_s + names.join(u", "_s);
}

} // namespace

THandCheckWindow::THandCheckWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent)
    : QWidget(Parent, Qt::Window), Document(Data), Dialogs(DialogSink) {
    setWindowTitle(u"Kontrola výpočtu"_s);
    if (Parent)
        setWindowIcon(Parent->windowIcon());
    auto* layout = new QVBoxLayout(this);
    Rule = new QLabel(u"Napište, co jste spočítali ručně, s tolika desetinnými místy, kolik jste "
                      u"spočítali. Hodnota je správně, když se od přesné liší nejvýš o polovinu "
                      u"jednotky posledního napsaného místa: 2,17 platí pro 2,165 až 2,175, takže pro "
                      u"přesné 2,1695 je 2,17 správně a 2,18 ne. Místo D můžete počítat Sxx a Sxy."_s,
                      this);
    Rule->setWordWrap(true);
    layout->addWidget(Rule);
    Items = new QLabel(this);
    layout->addWidget(Items);
    // Needs the window's layout to be set already, and comes before the summary so that the rows
    // stand above it.
    BuildRows();
    Summary = CreateNote(QString(), *this);
    layout->addWidget(Summary);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ClearButton = new QPushButton(u"&Vymazat vše"_s, this);
    buttons->addWidget(ClearButton);
    layout->addLayout(buttons);
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        // Each field that held text reports its change, so the check runs again as the rows empty
        // and the verdicts need no clearing here.
        for (TRow& row : Rows)
            row.Typed->clear();
    });
    for (auto change : {&TDocument::ItemsChanged, &TDocument::FitChanged, &TDocument::ModeChanged})
        connect(&Document, change, this, [this] { Guarded(Dialogs, [this] { Check(); }); });
    // New digits alter no verdict, but the check also removes the exact values on show, which were
    // written with the old number of digits.
    connect(&Document, &TDocument::DigitsChanged, this, [this] { Guarded(Dialogs, [this] { Check(); }); });
    // Fills the labels for the first time, so it must follow the creation of all the widgets that
    // Check writes to.
    Guarded(Dialogs, [this] { Check(); });
}

void THandCheckWindow::BuildRows() {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    for (int i = 0; i < StepCount; ++i) {
        // Relies on the TStep values running from 0 to StepCount - 1 without a gap.
        const auto step = static_cast<TStep>(i);
        TRow& row = Rows[static_cast<std::size_t>(i)];
        row.Name = new QLabel(Text(StepName(step)) + u" ="_s, this);
        row.Typed = new QLineEdit(this);
        row.Typed->setAccessibleName(Text(StepName(step)));
        row.Typed->setFixedWidth(row.Typed->fontMetrics().horizontalAdvance(u"−0,0000000000000"_s) + 12);
        row.Name->setBuddy(row.Typed);
        row.Verdict = new QLabel(this);
        row.ShowRight = new QPushButton(u"Ukázat správně"_s, this);
        row.Right = new QLabel(this);
        row.Right->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(row.Name, i, 0, Qt::AlignRight);
        grid->addWidget(row.Typed, i, 1);
        grid->addWidget(row.Verdict, i, 2);
        grid->addWidget(row.ShowRight, i, 3);
        grid->addWidget(row.Right, i, 4);
        // Room for a long number is reserved in advance, so showing a value does not push the
        // other columns about.
        row.Right->setMinimumWidth(fontMetrics().horizontalAdvance(u"= −0,00000000000000E−300"_s));
        connect(row.Typed, &QLineEdit::textChanged, this, [this] { Guarded(Dialogs, [this] { Check(); }); });
        // The index is captured by value because the loop is over when the button is pressed; the
        // result is read from Last at that moment, so it belongs to the latest check.
        connect(row.ShowRight, &QPushButton::clicked, this, [this, i] {
            const TStepCheck& c = Last.Steps[static_cast<std::size_t>(i)];
            Rows[static_cast<std::size_t>(i)].Right->setText(
                u"= "_s + Text(FormatStatistic(c.Exact, Document.DecimalSeparator, Document.ShownDigits())));
        });
    }
    grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(u"důsledek chyby v Σxy, Σx², D"_s) + 8);
    // The cast holds because the constructor gave the window a QVBoxLayout before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void THandCheckWindow::Check() {
    // Holding the shared pointer keeps these statistics alive to the end of the check.
    const std::shared_ptr<const TStatistics> stats = Document.Statistics();
    const TItemList& items = Document.Items();
    // Without items the old verdicts and exact values go, but the typed texts stay and are checked
    // once there are items again.
    if (!stats || stats->N == 0) {
        Items->setText(u"Žádné položky: není co kontrolovat."_s);
        Last = {};
        for (TRow& row : Rows) {
            row.Verdict->clear();
            row.Right->clear();
        }
        Summary->clear();
        return;
    }
    std::array<std::u16string, StepCount> typed;
    // The texts are passed on unparsed, since the number of decimals typed sets the tolerance:
    // "2,50" claims more than "2,5".
    for (std::size_t i = 0; i < typed.size(); ++i)
        typed[i] = Rows[i].Typed->text().toStdU16String();
    // The count comes from the statistics and the numbers from the document, so both must describe
    // the same items. The arrays start at index 1.
    const auto n = static_cast<std::size_t>(stats->N);
    Last = CheckHandCalculation(*stats, {items.X + 1, n}, {items.Y + 1, n}, typed);
    Items->setText(
        stats->Intercept
            ? u"n = %1, přímka y = a·x + b"_s.arg(stats->N)
            : u"n = %1, přímka počátkem y = a·x (D, Sxx, Sxy ani b se nepočítají)"_s.arg(stats->N));
    ShowVerdicts(*stats);
}

void THandCheckWindow::ShowVerdicts(const TStatistics& Stats) {
    bool anyTyped = false, allRight = true, unreadable = false;
    for (int i = 0; i < StepCount; ++i) {
        const auto step = static_cast<TStep>(i);
        TRow& row = Rows[static_cast<std::size_t>(i)];
        const TStepCheck& c = Last.Steps[static_cast<std::size_t>(i)];
        // A line through the origin has no D, Sxx, Sxy or b; those rows are disabled but keep what
        // was typed in them.
        const bool has = HasStep(step, Stats.Intercept);
        // The casts give the list one common type, without which the loop could not deduce it.
        for (QWidget* w : {static_cast<QWidget*>(row.Name), static_cast<QWidget*>(row.Typed),
                           static_cast<QWidget*>(row.ShowRight)})
            w->setEnabled(has);
        // Editing any one field comes through here, so it hides the exact values of all rows.
        row.Right->clear();
        QString verdict, colour = u"black"_s;
        switch (c.Verdict) {
        case TVerdict::Empty:
            break;
        case TVerdict::Unreadable:
            verdict = u"není číslo"_s;
            colour = u"#806000"_s;
            break;
        case TVerdict::Right:
            verdict = u"správně"_s;
            colour = u"#007000"_s;
            break;
        case TVerdict::Wrong:
            verdict = u"chyba"_s;
            colour = u"#c00000"_s;
            break;
        case TVerdict::Consequence:
            verdict = CausesText(c.Causes);
            colour = u"#a05000"_s;
            break;
        }
        anyTyped = anyTyped || c.Verdict != TVerdict::Empty;
        unreadable = unreadable || c.Verdict == TVerdict::Unreadable;
        // An empty field does not count against the pupil: three right values and the rest blank
        // still give the message that all is right.
        allRight = allRight && (c.Verdict == TVerdict::Right || c.Verdict == TVerdict::Empty);
        row.Verdict->setText(verdict);
        row.Verdict->setStyleSheet(u"color: %1"_s.arg(colour));
    }
    // The order decides which message wins. A mistaken step comes first; one right and one
    // unreadable value give the unreadable message, and one right value with one consequence gives
    // the last message.
    if (Last.FirstWrong) {
        const TStep step = *Last.FirstWrong;
        Summary->setText(u"První chyba je v kroku %1. Vzorec: %2. Spočítejte tento krok znovu; hodnoty "
                         u"za ním, které z něj správně plynou, jsou označeny jako důsledek, ne jako další "
                         u"chyba."_s.arg(Text(StepName(step)), Text(StepFormula(step, Stats.Intercept))));
    } else if (anyTyped && allRight) {
        Summary->setText(u"Vše, co jste napsali, je správně."_s);
    } else if (unreadable) {
        Summary->setText(u"Co není číslo, se nekontroluje: napište ho číslicemi, s čárkou nebo tečkou."_s);
    } else if (anyTyped) {
        Summary->setText(u"Žádná vlastní chyba: co nesedí, plyne z vašich zaokrouhlených mezivýsledků."_s);
    } else {
        Summary->clear();
    }
}
