#pragma once
// "Odhadni r": a generated cloud of points; the pupil types the correlation coefficient they see,
// "Vyhodnotit" shows the true r, the fitted line and the score 100 · (1 − |odhad − r|), and the
// rounds go on in a row. The clouds are scaled at random, so that a steep one may be weakly
// correlated: r is not the slope. The data are the game's own; the items never change.

#include "activities/Guessing.h"

#include <QWidget>

class IDialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TActivityChart;
class TDocument;

class TGuessRWindow final : public QWidget {
    Q_OBJECT

public:
    TGuessRWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // The next cloud, from the seed and the round's number.
    void NewRound();
    // Scores the typed guess; a text that is not a number between −1 and 1 is said and not scored.
    void Evaluate();

    QSpinBox* SeedBox;
    QLineEdit* GuessEdit;
    QPushButton* EvaluateButton;
    QPushButton* NextButton;
    TActivityChart* Chart;
    QLabel* ResultText;
    QTableWidget* Rounds;
    QLabel* Average;
    double TrueR() const { return R; }

private:
    TDocument& Document;
    IDialogs& Dialogs;
    TGameData Game;
    double R = 0.0;
    int Round = 0;
    bool Shown = false;
    double ScoreSum = 0.0;
};
