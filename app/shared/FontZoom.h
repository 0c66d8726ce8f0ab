#pragma once
// The text of a side window grows with the window, so that a window maximized on a projector reads
// from the back row, and Ctrl+plus, Ctrl+minus and Ctrl+0 set it larger, smaller or back; each
// window remembers its steps in the program's settings.

#include <QObject>
#include <QSize>
#include <QString>

class QAction;
class QWidget;

class TFontZoom : public QObject {
    Q_OBJECT

public:
    // Window is of DesignSize at the window's own font size; Key names it in the settings.
    TFontZoom(QWidget& Window, QSize DesignSize, const QString& Key);

    // The character height now, and how many times the design's it is.
    int PixelSize() const { return Shown; }
    double Factor() const;
    int Steps() const { return UserSteps; }
    void Step(int By);
    void Reset();

    // The design's character height, the steps' bounds and the size of one step.
    static constexpr int DesignPixels = 11;
    static constexpr int MaxSteps = 12;
    static constexpr double StepFactor = 1.15;
    // The window's size gives at most this many times the design's height.
    static constexpr double MaxWindowFactor = 4.0;

    // The character height for a window of this size after Steps steps.
    static int PixelSizeFor(QSize WindowSize, QSize DesignSize, int Steps);

signals:
    // After the window's font has changed: the window sets what the font does not carry itself
    // (row heights, column widths).
    void Zoomed(double Factor);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Apply();

    QWidget& Target;
    QSize Design;
    QString SettingsKey;
    int UserSteps = 0;
    int Shown = DesignPixels;
};
