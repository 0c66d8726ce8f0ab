#pragma once
// "Co kdybychom měřili znovu": K new data sets simulated at the same x from the fitted line and
// s, their lines drawn faintly over the data (also in the class chart, layer "Opakovaná
// měření"), the histogram of their slopes with the normal curve of mean a and sd se(a), and the
// data's interval of a; and "Náhodné přeházení", the randomisation test of the slope. Both from
// the seed shown, so the class can see the same picture again. The items never change.

#include "activities/Resampling.h"

#include <QWidget>

class IDialogs;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TActivityChart;
class TDocument;
class THistogramView;
struct TStatistics;

class TRepeatWindow final : public QWidget {
    Q_OBJECT

public:
    TRepeatWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // Simulates and shuffles K times from the seed, for the items as they are now.
    void Run();

    QSpinBox* RepeatsBox;
    QSpinBox* SeedBox;
    QPushButton* NewSeedButton;
    QPushButton* RunButton;
    QTabWidget* Tabs;
    TActivityChart* Chart;
    THistogramView* SimulatedSlopes;
    QLabel* SimulationText;
    THistogramView* ShuffledSlopes;
    QLabel* ShuffleText;
    const TSimulation& Simulation() const { return Simulated; }
    const TRandomisation& Randomisation() const { return Shuffled; }

private:
    QWidget* BuildSimulationPage();
    QWidget* BuildShufflePage();
    void ShowSimulation(const TStatistics& Stats);
    void ShowShuffles(const TStatistics& Stats);
    // The items changed: what was shown belongs to other data.
    void Outdate();
    TDocument& Document;
    IDialogs& Dialogs;
    TSimulation Simulated;
    TRandomisation Shuffled;
};
