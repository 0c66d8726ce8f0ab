#pragma once
// Two ways the window's push buttons behave as on the Windows toolkit the window imitates.

#include <QObject>
#include <QSet>

class QPushButton;

// Enter (or the keypad's Enter) on a focused push button clicks it, as Space does.
class TEnterClicks : public QObject {
public:
    using QObject::QObject;
    void Watch(QPushButton* Button);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Draws chosen buttons as the style draws disabled ones. A dimmed button still takes clicks, keys
// and the focus: the save blink dims "Uložit položku" only to draw the eye, and a Save pressed
// while it is dimmed must not be lost.
class TButtonDimmer : public QObject {
public:
    using QObject::QObject;
    void SetDimmed(QPushButton* Button, bool Dim);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QSet<const QObject*> Dimmed;
};
