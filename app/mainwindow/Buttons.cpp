/*
 * Changes how push buttons take Enter and how they are painted, through event filters rather than
 * a button subclass. TEnterClicks turns a key press into click(); TButtonDimmer holds a set of
 * dimmed buttons and replaces their paint event while they are in it. Events a filter does not
 * handle return false and go on to the button.
 */
#include "app/mainwindow/Buttons.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

void TEnterClicks::Watch(QPushButton* Button) {
    Button->installEventFilter(this);
}

bool TEnterClicks::eventFilter(QObject* Watched, QEvent* Event) {
    auto* button = qobject_cast<QPushButton*>(Watched);
    if (!button || Event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    // The keypad's Enter carries KeypadModifier, which must not count as a held modifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
        return false;
    // A held key clicks once; its repeats are swallowed all the same.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

void TButtonDimmer::SetDimmed(QPushButton* Button, bool Dim) {
    if (Dim == Dimmed.contains(Button))
        return;
    if (Dim) {
        Button->installEventFilter(this);
        Dimmed.insert(Button);
    } else {
        Button->removeEventFilter(this);
        Dimmed.remove(Button);
    }
    Button->update();
}

bool TButtonDimmer::eventFilter(QObject* Watched, QEvent* Event) {
    auto* button = qobject_cast<QPushButton*>(Watched);
    if (!button || Event->type() != QEvent::Paint || !Dimmed.contains(button))
        return false;
    // What the style gets for a disabled button: no focus or hover either. A press still shows.
    QStyleOptionButton option;
    option.initFrom(button);
    option.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStylePainter painter(button);
    painter.drawControl(QStyle::CE_PushButton, option);
    // Returning true keeps the button's own paint from drawing over this one.
    return true;
}
