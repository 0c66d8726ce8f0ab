/*
 * Prepares what the activity windows have in common: chart views, numbers as text and the widgets
 * of a game window. Both view functions hand over spans that only point at the numbers, so the
 * document or the caller's arrays must outlive the view and stay unchanged while it is drawn. A
 * game window makes its note, table and seed box here, passes them to the layout function, and
 * then appends a row per scored round.
 */
#include "app/activities/ActivityView.h"

#include "document/Document.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "stats/StatisticsTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

TChartView DocumentView(const TDocument& Document) {
    TChartView view;
    const TItemList& list = Document.Items();
    // The item arrays are filled from index 1, so with 3 items the span covers X[1] to X[3].
    view.X = {list.X + 1, static_cast<std::size_t>(list.Count)};
    view.Y = {list.Y + 1, static_cast<std::size_t>(list.Count)};
    view.ThroughOrigin = Document.ThroughOrigin();
    view.Fit = Document.Fit();
    // With no items no line is drawn, whatever the document says of its fit.
    view.HasFit = Document.HasFit() && list.Count > 0;
    view.Level = Document.Level();
    view.Separator = Document.DecimalSeparator;
    // An empty title leaves the view's own default in place.
    if (!Document.TitleX().isEmpty())
        view.TitleX = Document.TitleX();
    if (!Document.TitleY().isEmpty())
        view.TitleY = Document.TitleY();
    return view;
}

TChartView OwnDataView(std::span<const double> X, std::span<const double> Y, bool Fitted,
                       char16_t Separator) {
    TChartView view;
    view.X = X;
    view.Y = Y;
    view.Separator = Separator;
    if (Fitted && !X.empty()) {
        // TItemList is 160 kB: off the stack.
        auto list = std::make_unique<TItemList>();
        // AddItem makes the item that StoreX and StoreY then fill, so it goes first; once it
        // returns false the remaining points are drawn but take no part in the fit.
        for (std::size_t i = 0; i < X.size() && list->AddItem(); ++i) {
            list->StoreX(X[i]);
            list->StoreY(Y[i]);
        }
        // Points that allow no line make ComputeFit throw; the chart then still shows them, just
        // without a line.
        try {
            ComputeFit(*list, false, view.Fit);
            view.HasFit = true;
        } catch (const EFloatingPointError&) {
            view.HasFit = false;
        }
    }
    return view;
}

QString PercentText(double Share, char16_t Separator) {
    // A share of 0.975 becomes "97.5", and its only dot then turns into the separator.
    return QString::number(100.0 * Share, 'f', 1).replace(u'.', QChar(Separator)) + u" %"_s;
}

QString NumberText(double Value, char16_t Separator, int Digits) {
    return QString::fromStdU16String(FormatStatistic(Value, Separator, Digits));
}

QString AverageScoreText(int Rounds, const QString& Score) {
    const auto n = static_cast<std::size_t>(Rounds);
    return u"Průměrné skóre za %1 %2: %3"_s.arg(QString::number(Rounds),
                                                CzechForm(n, u"kolo"_s, u"kola"_s, u"kol"_s), Score);
}

QLabel* CreateNote(const QString& Text, QWidget& Parent, int Lines) {
    auto* note = new QLabel(Text, &Parent);
    note->setWordWrap(true);
    note->setMinimumHeight(Lines * Parent.fontMetrics().height());
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return note;
}

QTableWidget* CreateRoundsTable(const QStringList& Headers, QWidget& Parent) {
    auto* rounds = new QTableWidget(0, static_cast<int>(Headers.size()), &Parent);
    rounds->setHorizontalHeaderLabels(Headers);
    rounds->verticalHeader()->hide();
    rounds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rounds->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rounds->setMaximumHeight(8 * Parent.fontMetrics().height());
    return rounds;
}

void AddRound(QTableWidget& Rounds, const QStringList& Cells) {
    const int row = Rounds.rowCount();
    Rounds.insertRow(row);
    // Surplus cells are dropped and missing ones stay blank; the table owns the items it is given.
    for (int c = 0; c < Cells.size() && c < Rounds.columnCount(); ++c)
        Rounds.setItem(row, c, new QTableWidgetItem(Cells[c]));
    Rounds.scrollToBottom();
}

void LayOutGame(QWidget& Window, QHBoxLayout* Top, QWidget* Chart, QLabel* Note, QTableWidget* Rounds,
                QLabel* Average) {
    auto* layout = new QVBoxLayout(&Window);
    layout->addLayout(Top);
    // Only the chart has a stretch factor, so it takes the height gained when the window grows.
    layout->addWidget(Chart, 1);
    layout->addWidget(Note);
    layout->addWidget(Rounds);
    layout->addWidget(Average);
    Window.resize(820, 720);
}

QSpinBox* AddSeedBox(QHBoxLayout& Row, QWidget& Parent) {
    auto* label = new QLabel(u"S&emínko:"_s, &Parent);
    auto* seed = new QSpinBox(&Parent);
    // A new spin box holds 0, so setting the range lifts it to 1, before a caller can have
    // connected to its signal.
    seed->setRange(1, 999999);
    label->setBuddy(seed);
    Row.addWidget(label);
    Row.addWidget(seed);
    return seed;
}
