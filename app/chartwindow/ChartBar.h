#pragma once
// The class chart window's bar: the layers' switches, the own line's a and b, and the picture
// commands, as tool buttons in rows that wrap, so that every entry stays whole and readable in a
// narrow window and at 1.5× or 2× (a tool bar would hide the last ones behind an arrow). It only
// shows and asks; the window decides.

#include "app/chartwindow/ChartExporter.h"
#include "classchart/ClassChart.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QToolButton;
class TFlowLayout;

class TChartBar final : public QWidget {
    Q_OBJECT

public:
    explicit TChartBar(QWidget* Parent);

    // The layers as the switches have them.
    TChartLayers Layers() const;
    // The own line's a and b in its fields, wide enough for a sign and Digits digits; b only where
    // the line may leave the origin.
    void ShowOwnLine(const QString& Slope, const QString& Intercept, bool Enabled, bool InterceptEnabled,
                     int Digits);
    QString SlopeText() const;
    QString InterceptText() const;

    QAction* ResidualsAction;
    QAction* SquaresAction;
    QAction* ConfidenceAction;
    QAction* PredictionAction;
    QAction* OwnLineAction;
    QAction* HideBestAction;
    QAction* RepeatsAction;
    QAction* ParabolaAction;  // the pane of S beside the own line
    QAction* InfluenceAction; // "Vlivné body"
    QAction* SavePictureAction;
    QAction* CopyPictureAction;
    QAction* ProtocolAction; // its menu: the worksheet, the key
    QAction* WorksheetsAction;
    QAction* ExamplesAction;
    QLineEdit* OwnSlopeEdit;
    QLineEdit* OwnInterceptEdit;

signals:
    void LayersSwitched();
    // The user has finished typing a or b.
    void OwnLineTyped();
    void PictureAsked(TPictureKind Kind);
    void CopyAsked();
    // The worksheet of the items (Key false) or its key.
    void ProtocolAsked(bool Key);
    void WorksheetsAsked();
    void ExamplesAsked();

private:
    void AddLayerSwitches(TFlowLayout& Flow);
    void AddOwnLineFields(TFlowLayout& Flow);
    void AddPictureCommands(TFlowLayout& Flow);
    QToolButton* AddButton(TFlowLayout& Flow, const QString& Caption);
    void FitFieldWidths(int Digits);
};
