#include "app/Hints.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QToolTip>

THints::THints(QObject* Parent) : QObject(Parent) {
    for (QTimer* timer : {&ShowTimer, &HideTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    ShowTimer.setInterval(ShowDelay);
    HideTimer.setInterval(HideDelay);
    connect(&ShowTimer, &QTimer::timeout, this, &THints::ShowPending);
    connect(&HideTimer, &QTimer::timeout, this, &THints::HidePending);
}

void THints::SetHint(QWidget* Control, const QString& Text) {
    if (!Texts.contains(Control))
        Control->installEventFilter(this);
    Control->setMouseTracking(true);
    Texts.insert(Control, Text);
    // Kept as the tooltip too, so that accessibility tools read it; the filter decides when it shows.
    Control->setToolTip(Text);
}

QString THints::Hint(const QWidget* Control) const {
    return Texts.value(Control);
}

void THints::Rest(QWidget* Control, QPoint GlobalPos) {
    // A hint that has had its time comes back only after the pointer has left the control.
    if (Expired && Control == Under)
        return;
    Expired = false;
    Under = Control;
    Pos = GlobalPos;
    if (!Shown)
        ShowTimer.start();
}

void THints::Cancel() {
    ShowTimer.stop();
    Hide();
    Under = nullptr;
    Expired = false;
}

void THints::ShowPending() {
    ShowTimer.stop();
    if (!Under || !Under->isVisible())
        return;
    Shown = Under;
    QToolTip::setFont(Shown->window()->font());
    // Below and right of the pointer, where the pointer does not cover it.
    QToolTip::showText(Pos + QPoint(0, 20), Texts.value(Shown), Shown, QRect(), HideDelay * 4);
    HideTimer.start();
}

void THints::HidePending() {
    Hide();
    Expired = true;
}

void THints::Hide() {
    HideTimer.stop();
    if (Shown) {
        Shown = nullptr;
        QToolTip::hideText();
    }
}

bool THints::eventFilter(QObject* Watched, QEvent* Event) {
    auto* control = qobject_cast<QWidget*>(Watched);
    if (!control || !Texts.contains(control))
        return false;
    switch (Event->type()) {
    case QEvent::ToolTip:
        return true;
    case QEvent::Enter:
        Rest(control, static_cast<QEnterEvent*>(Event)->globalPosition().toPoint());
        break;
    case QEvent::MouseMove:
        if (!Shown)
            Rest(control, static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        Cancel();
        break;
    default:
        break;
    }
    return false;
}
