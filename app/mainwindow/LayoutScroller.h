#pragma once
// The main window's layout is fixed in pixels; scaled up on a small screen (2× on a 1080p
// projector leaves 960 × 540) it is larger than the screen even maximized. There the window
// scrolls, with scroll bars of its own, rather than cutting its lower controls off. At the
// window's own scale, or where the screen holds the whole layout, nothing is added and nothing
// moves: the window clips as it always did.

#include <QObject>
#include <QPoint>
#include <QSize>

class QScrollBar;
class QWidget;

class TLayoutScroller : public QObject {
    Q_OBJECT

public:
    // Window's children lie within LayoutSize; OuterSize is the window's size with its frame.
    TLayoutScroller(QWidget& Window, QSize LayoutSize, QSize OuterSize);

    // The outer size asked for, within the screen's free area where the screen is too small.
    QSize OnScreen(QSize Asked) const;

    // Null until the screen is found too small.
    QScrollBar* Horizontal() const { return Bars[0]; }
    QScrollBar* Vertical() const { return Bars[1]; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool ScreenTooSmall() const;
    void Update();
    void ScrollTo(QPoint Offset);
    void Reveal(QWidget* Control);

    QWidget& Target;
    QSize Layout;
    QSize Outer;
    QScrollBar* Bars[2] = {nullptr, nullptr};
    // How far the controls are moved up and left now.
    QPoint Shown;
};
