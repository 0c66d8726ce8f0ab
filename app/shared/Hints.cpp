#include "app/shared/Hints.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QToolTip>

// The hint takes no input: a click that reaches the screen before it has hidden falls through to
// the control beneath ("Odebrat položku" lies under the hint of "Uložit položku"). The flags X11
// gives a tooltip anyway are asked for from the start: Qt makes the window anew when they are added
// at its first showing, and the new one would take input again.
THints::THints(QObject* Parent)
    : QObject(Parent), Tip(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                                        Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                                        Qt::WindowDoesNotAcceptFocus) {
    // Drawn as Qt draws its tooltips: their colours, frame and margins.
    Tip.setForegroundRole(QPalette::ToolTipText);
    Tip.setBackgroundRole(QPalette::ToolTipBase);
    Tip.setPalette(QToolTip::palette());
    Tip.setAutoFillBackground(true);
    Tip.setFrameStyle(QFrame::Box | QFrame::Plain);
    Tip.setLineWidth(1);
    Tip.setMargin(1);
    Tip.setAttribute(Qt::WA_TransparentForMouseEvents);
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

void THints::Enter(QWidget* Control, QPoint GlobalPos) {
    // A hint that has had its time comes back only after the pointer has left the control; the
    // wait runs from entering and is not started again by moves inside.
    if (Control == Under)
        return;
    Cancel();
    Under = Control;
    Pos = GlobalPos;
    ShowTimer.start();
}

void THints::Cancel() {
    ShowTimer.stop();
    Hide();
    Under = nullptr;
}

void THints::ShowPending() {
    ShowTimer.stop();
    if (!Under || !Under->isVisible())
        return;
    Shown = Under;
    Tip.setFont(Shown->window()->font());
    Tip.setText(Texts.value(Shown));
    Tip.adjustSize();
    // Below the pointer, where the pointer does not cover it.
    Tip.move(Pos + QPoint(0, 20));
    Tip.show();
    HideTimer.start();
}

void THints::HidePending() {
    Hide();
}

void THints::Hide() {
    HideTimer.stop();
    Shown = nullptr;
    Tip.hide();
}

bool THints::eventFilter(QObject* Watched, QEvent* Event) {
    auto* control = qobject_cast<QWidget*>(Watched);
    if (!control || !Texts.contains(control))
        return false;
    switch (Event->type()) {
    case QEvent::ToolTip:
        return true;
    case QEvent::Enter:
        Enter(control, static_cast<QEnterEvent*>(Event)->globalPosition().toPoint());
        break;
    case QEvent::MouseMove:
        // An Enter may be missed (the window became active under a resting pointer); the first
        // move stands in for it. Later moves only carry the place where the hint will open.
        if (control != Under)
            Enter(control, static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
        else if (!Shown)
            Pos = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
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
