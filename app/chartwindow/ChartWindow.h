#pragma once
// "Graf regrese": the class chart in a window of its own, for the front of a classroom. It shows
// the document's items and fit, large, with the layers a teacher switches on, and lets points and
// a line of the student's own be dragged. It paints through classchart/ and changes items only
// through the document's SaveItem, so a drag is saved exactly as "Uložit položku" would save it.

#include "app/chartwindow/ChartDrag.h"
#include "app/chartwindow/ChartExporter.h"
#include "classchart/ClassChart.h"

#include <QWidget>

#include <memory>
#include <optional>

class IDialogs;
class QLabel;
class TChartBar;
class TModelBar;
class TChartWindow;
class TWorksheetsDialog;
class TDocument;
class TInfluenceControl;
class TParabolaPane;
struct TModelFit;
struct TStatistics;

// The surface that shows the chart and takes the pointer and the keys.
class TChartArea final : public QWidget {
    Q_OBJECT

public:
    explicit TChartArea(TChartWindow& Window);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;

private:
    TChartWindow& Owner;
};

class TChartWindow final : public QWidget {
    Q_OBJECT

public:
    TChartWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);
    ~TChartWindow() override;

    // What the chart shows now: the dragged copy while a point is dragged, else the program's list.
    TChartView View() const;
    TChartGeometry Geometry() const;

    // The pointer, in the area's coordinates. A press on a marker makes it the current item and
    // starts its drag; one on a handle of the student's line drags the handle.
    void Press(QPointF At);
    void MoveTo(QPointF At);
    void Release();
    // Escape: the dragged copy is dropped, the item stays as it was.
    void CancelDrag();
    bool Dragging() const { return Drag.Active(); }

    // Keys on the chart: Tab and Shift+Tab step through the items, and on past the last or the
    // first to the bar; false there. Nothing moves a point from the keyboard until it is picked
    // up: Enter or Space takes the current item, the arrows move it (Shift: finely), Enter or
    // Space puts it down, saved as a drag is, and Escape or leaving the chart puts it back.
    bool StepCurrent(int Direction);
    void PickUp();
    void StepHeld(int Dx, int Dy, bool Fine);
    void PutDown();
    bool Holding() const { return Drag.Held(); }

    // The own line typed as y = a·x + b.
    void SetOwnLine(double Slope, double Intercept);

    TChartLayers Layers;
    TOwnLine Own{};
    bool OwnPlaced = false; // the own line was placed for these items

    TChartArea* Area;
    TChartBar* Bar;               // the layers' switches, the own line's fields and the picture commands
    TModelBar* ModelRow;          // "Model:" and "Linearizovat osy"
    QLabel* HoldNote;             // says that a point is held, and which keys move it
    TParabolaPane* Parabola;      // beside the area, with the own line and "Parabola čtverců"
    TInfluenceControl* Influence; // the marks, the line without an item

    // The statistics of what the chart shows: the document's, or the dragged copy's; none after
    // a fault.
    std::shared_ptr<const TStatistics> BandStatistics() const;

    // The picture commands, with the format picked beforehand.
    void SavePicture(TPictureKind Kind);
    void CopyPicture();
    void SaveProtocol(bool Key);
    // "Pracovní listy…": the dialog that writes a class's worksheets.
    void OpenWorksheets();
    TWorksheetsDialog* Worksheets = nullptr;

    TDocument& Document;
    IDialogs& Dialogs;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void ConnectBar();
    void Refresh();
    void ShowHold();
    void ShowOwnLineFields();
    void KeepHandlesInside();
    std::shared_ptr<const TModelFit> CurveFit() const;
    TChartDrag Drag{Document};
    TChartExporter Exporter{Document, Dialogs};
};
