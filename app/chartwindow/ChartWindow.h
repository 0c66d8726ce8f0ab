#pragma once
// "Graf regrese": the class chart in a window of its own, for the front of a classroom. It shows
// the document's items and fit, large, with the layers a teacher switches on, and lets points and
// a line of the student's own be dragged. It paints through classchart/ and changes items only
// through the document's SaveItem, so a drag is saved exactly as "Uložit položku" would save it.

#include "classchart/ClassChart.h"
#include "model/ItemList.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class IDialogs;
class TChartWindow;
class TDocument;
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
    bool Dragging() const { return Drag != nullptr; }

    // Keys on the chart: Tab and Shift+Tab step through the items, the arrows move the current one
    // by a hundredth of an axis step (saved as a drag is).
    void StepCurrent(int Direction);
    void MoveCurrent(int Dx, int Dy);

    // The own line typed as y = a·x + b.
    void SetOwnLine(double Slope, double Intercept);

    TChartLayers Layers;
    TOwnLine Own{};
    bool OwnPlaced = false; // the own line was placed for these items

    TChartArea* Area;
    QWidget* Bar; // the layers' switches and the picture commands, in rows that wrap
    QAction* ResidualsAction;
    QAction* SquaresAction;
    QAction* ConfidenceAction;
    QAction* PredictionAction;
    QAction* OwnLineAction;
    QAction* SavePictureAction;
    QAction* CopyPictureAction;
    QAction* ProtocolAction;
    QLineEdit* OwnSlopeEdit;
    QLineEdit* OwnInterceptEdit;

    // The picture commands, with the format picked beforehand (PNG scale 1, 2 or 4; SVG; PDF).
    enum class TPictureKind { Png1, Png2, Png4, Svg, Pdf };
    void SavePicture(TPictureKind Kind);
    void CopyPicture();
    void SaveProtocol();

    TDocument& Document;
    IDialogs& Dialogs;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    struct TDrag {
        enum class TWhat { Item, FirstHandle, SecondHandle } What;
        std::int32_t Index; // 1-based, of an item
        std::unique_ptr<TItemList> List;
        TFitResult Fit;
        bool FitOk;
        TAxisScale X, Y;
        bool Moved;
        // The statistics of the dragged copy, for the bands; made when first drawn after a move.
        std::shared_ptr<const TStatistics> Stats;
    };
    std::shared_ptr<const TStatistics> BandStatistics() const;
    void BuildBar();
    void Refresh();
    void ShowOwnLineFields();
    void SaveItemValues(std::int32_t Index, double X, double Y);
    std::unique_ptr<TDrag> Drag;
};
