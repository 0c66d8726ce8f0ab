#pragma once
// "Odhadni přímku": a data set with its best line hidden; the pupil drags the handles of their own
// line (or types its a and b), and "Vyhodnotit" shows the best line and the score 100 % · S_best / S_own from
// the two sums of squared deviations, which is 100 % only for the best line itself. The data are generated
// from the seed shown or copied from the program's items; the items never change.

#include "activities/Guessing.h"

#include <QWidget>

class IDialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TActivityChart;
class TDocument;

class TGuessLineWindow final : public QWidget {
    Q_OBJECT

public:
    TGuessLineWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // A new data set (the next seed, or the program's items as they are now), the best line hidden.
    void NewRound();
    // Reveals the best line, scores the own line and adds the round to the table.
    void Evaluate();

    QComboBox* SourceBox;
    QSpinBox* SeedBox;
    QLineEdit* SlopeEdit;
    QLineEdit* InterceptEdit;
    QPushButton* NewRoundButton;
    QPushButton* EvaluateButton;
    TActivityChart* Chart;
    QLabel* ScoreText;
    QTableWidget* Rounds;
    QLabel* Average;
    bool Revealed() const { return BestShown; }

private:
    void ShowOwnLine();
    void TypeOwnLine();
    TDocument& Document;
    IDialogs& Dialogs;
    TGameData Game;
    bool BestShown = false;
    double ScoreSum = 0.0;
};
