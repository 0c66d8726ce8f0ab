#pragma once
// What the activities' charts share: the document's items and fit as the class chart draws them,
// a data set of an activity's own drawn the same way, and numbers as the windows write them.

#include "classchart/ClassChart.h"

#include <QString>

#include <span>

class QHBoxLayout;
class QLabel;
class QSpinBox;
class QTableWidget;
class QWidget;
class TDocument;

// The document's items and fit, its mode, level, separator and axis names: what every chart of
// the document starts from.
TChartView DocumentView(const TDocument& Document);

// Items of an activity's own; with a line only when Fitted (and its fit succeeded).
TChartView OwnDataView(std::span<const double> X, std::span<const double> Y, bool Fitted, char16_t Separator);

// A share as per cent with one decimal: "97,5 %".
QString PercentText(double Share, char16_t Separator);

// A number with Digits significant digits, as the statistics write it.
QString NumberText(double Value, char16_t Separator, int Digits = 4);

// "Průměrné skóre za 3 kola: 87,5" below a game's table of rounds.
QString AverageScoreText(int Rounds, const QString& Score);

// A note under a picture: wrapped, at least Lines lines high, from the top left.
QLabel* CreateNote(const QString& Text, QWidget& Parent, int Lines = 3);

// A game's table of rounds, read only, each column as wide as its texts.
QTableWidget* CreateRoundsTable(const QStringList& Headers, QWidget& Parent);
// One round appended to the table and scrolled to.
void AddRound(QTableWidget& Rounds, const QStringList& Cells);

// A game window from the top down: its controls, the chart, the note, the rounds, their average.
void LayOutGame(QWidget& Window, QHBoxLayout* Top, QWidget* Chart, QLabel* Note, QTableWidget* Rounds,
                QLabel* Average);

// "Semínko:" and its box (1 … 999 999, at first 1) appended to an activity's row of controls.
QSpinBox* AddSeedBox(QHBoxLayout& Row, QWidget& Parent);
