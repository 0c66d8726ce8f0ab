#pragma once
// "Statistika regrese": the window beside the main one that says how sure the fitted line is and
// what it predicts. It shows the document's statistics after every fit, and keeps what it showed
// when a fit faults, as the main window does. Its level, its number of digits and the x it
// predicts at are the document's.

#include "stats/Influence.h"
#include "stats/ModelFit.h"
#include "stats/Statistics.h"
#include "stats/StatisticsTable.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QTabWidget;
class TFontZoom;
class IDialogs;
class TDocument;
class TModelBox;

// The residuals as a table i, xᵢ, yᵢ, ŷᵢ, eᵢ, eᵢ², with each item's leverage, standardised
// residual and Cook's distance; a row's texts are formed only when the view
// shows it, so that ten thousand items cost nothing until scrolled to.
class TResidualModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetData(std::vector<double> X, std::vector<double> Y, const TStatistics& Stats, char16_t Separator,
                 int Digits);
    void SetDigits(int Digits);
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
    std::vector<double> ItemX, ItemY, Fitted, Residuals, Squares;
    TInfluence Influence;
    char16_t DecimalSeparator = u'.';
    int ShownDigits = MaxStatisticsDigits;
};

// e against x with the zero line, in the chart's colours and markers; drawn when first shown
// after a change.
class TResidualPlot : public QWidget {
    Q_OBJECT

public:
    explicit TResidualPlot(QWidget* Parent = nullptr);
    void SetData(std::vector<double> X, std::vector<double> Residuals);
    // The picture as the widget shows it, drawn now if it is out of date.
    const QImage& Picture();
    QSize sizeHint() const override { return {342, 184}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void Draw();
    std::vector<double> ItemX, ItemE;
    QImage Surface;
    bool Stale = true;
};

class TStatisticsWindow : public QWidget {
    Q_OBJECT

public:
    TStatisticsWindow(TDocument& Data, IDialogs& DialogSink, QWidget* Parent);

    // Takes the statistics of the document's last fit; a closed window only notes that it must.
    void Refresh();

    void PredictClick();
    void CopyClick();
    void LevelChange(int Index);
    // Shows the document's digits, which the box or another window has set.
    void DigitsChange(int Digits);

    QComboBox* LevelBox;
    QSpinBox* DigitsBox;
    TModelBox* ModelBox;
    QLabel* ModelHint; // the prediction page: the intervals of a curve are not symmetric
    QLabel* PredictionCaption;
    QPushButton* CopyButton;
    QLabel* Note;
    QTabWidget* Tabs;
    QTableWidget* Table;
    QLineEdit* PredictionX;
    QPushButton* PredictButton;
    QLabel* PredictionY;
    QLabel* PredictionCi;
    QLabel* PredictionPi;
    QTableView* ResidualTable;
    TResidualPlot* Plot;
    QPlainTextEdit* Explanation;

    const TStatistics& Statistics() const { return *Stats; }
    TFontZoom& FontZoom() const { return *Zoom; }

    // The size the window opens at, at which its font is the main window's.
    static constexpr QSize DesignSize{960, 600};

    // The curve shown, null for the straight line.
    const TModelFit* Model() const { return Curve.get(); }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BuildControls();
    QHBoxLayout* BuildTopRow();
    QWidget* BuildOverviewPage(int RowHeight);
    QWidget* BuildPredictionPage();
    QWidget* BuildResidualPage(int RowHeight);
    void ConnectControls();
    void NameControls();
    void FitToFont(double Factor);
    void ShowStatistics();
    void ShowPrediction();
    void ShowResiduals();
    void Compute();
    void FollowLevel();

    TDocument& Document;
    IDialogs& Dialogs;
    std::shared_ptr<const TStatistics> Stats;
    // A curve's fit; then Stats are those of its line, in the model's coordinates.
    std::shared_ptr<const TModelFit> Curve;
    std::vector<TStatisticsRow> Rows() const;
    TPrediction PredictAt(double X) const;
    TResidualModel Residuals;
    bool Outdated = false; // a fit came while the window was closed
    bool ResidualsOutdated = false;
    QWidget* ResidualPage = nullptr;
    TFontZoom* Zoom = nullptr;
};
