#pragma once
// "Kontrola výpočtu": the pupil types the sums, D (or Sxx and Sxy), a, b and R² as worked out by
// hand; each is checked against the document's statistics at the precision it was typed with, the
// first mistake is named with its formula, and a correct value is shown only when asked for. The
// typed values stay when the items change, and are checked anew. A value shown on request has the
// program's shown digits.

#include "activities/HandCheck.h"

#include <QWidget>

#include <array>

class IDialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class TDocument;

class THandCheckWindow final : public QWidget {
    Q_OBJECT

public:
    THandCheckWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // Checks the typed values against the statistics of the items as they are now.
    void Check();

    struct TRow {
        QLabel* Name;
        QLineEdit* Typed;
        QLabel* Verdict;
        QPushButton* ShowRight;
        QLabel* Right;
    };
    std::array<TRow, StepCount> Rows{};
    QLabel* Items;
    QLabel* Rule;
    QLabel* Summary;
    QPushButton* ClearButton;
    const THandCheck& Result() const { return Last; }

private:
    void BuildRows();
    void ShowVerdicts(const TStatistics& Stats);
    TDocument& Document;
    IDialogs& Dialogs;
    THandCheck Last;
};
