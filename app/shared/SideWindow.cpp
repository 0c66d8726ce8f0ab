/*
 * Builds the undo and redo actions of a window and keeps a side window inside the free area of its
 * owner's screen. Both actions come from one helper and run a document method under Guarded;
 * ShowHistory has to be called after the history changes, since the actions do not follow the
 * document themselves.
 */
#include "app/shared/SideWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QAction* CreateHistoryAction(QWidget& Window, IDialogs& Dialogs, const QString& Caption,
                             const QList<QKeySequence>& Keys, TDocument& Document, void (TDocument::*Run)()) {
    auto* action = new QAction(Caption, &Window);
    action->setShortcuts(Keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Dialogs and Document are held by reference and must outlive Window; with Window as the
    // context, the connection ends with it.
    QObject::connect(action, &QAction::triggered, &Window, [&Dialogs, &Document, Run] {
        Guarded(Dialogs, [&Document, Run] { (Document.*Run)(); });
    });
    return action;
}

} // namespace

QAction* CreateUndoAction(QWidget& Window, TDocument& Document, IDialogs& Dialogs) {
    return CreateHistoryAction(Window, Dialogs, u"Zpět"_s, {QKeySequence(u"Ctrl+Z"_s)}, Document,
                               &TDocument::Undo);
}

QAction* CreateRedoAction(QWidget& Window, TDocument& Document, IDialogs& Dialogs) {
    return CreateHistoryAction(Window, Dialogs, u"Znovu"_s,
                               {QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}, Document,
                               &TDocument::Redo);
}

// A step's name is asked for only when there is such a step; otherwise the plain caption returns
// and the action is disabled.
void ShowHistory(QAction& Undo, QAction& Redo, const TDocument& Document) {
    const bool undo = Document.CanUndo();
    const bool redo = Document.CanRedo();
    Undo.setText(undo ? u"Zpět: "_s + Document.UndoName() : u"Zpět"_s);
    Redo.setText(redo ? u"Znovu: "_s + Document.RedoName() : u"Znovu"_s);
    Undo.setEnabled(undo);
    Redo.setEnabled(redo);
}

void KeepOnScreen(QWidget& Window, const QWidget& Owner) {
    const QScreen* screen = Owner.screen() ? Owner.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame, where it is known: the whole window must fit.
    const QRect frame = Window.frameGeometry(), client = Window.geometry();
    // The frame's thickness on each side, all zeros while the platform has not told it. That is
    // why ShowSideWindow calls this both before and after show().
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // The client size gives way so that client and frame together fit. This also keeps the lower
    // bound of each clamp below from passing the upper one.
    const QSize size = Window.size().boundedTo(area.size().shrunkBy(margins));
    if (size != Window.size())
        Window.resize(size);
    QRect place(frame.topLeft(), size.grownBy(margins));
    if (area.contains(place))
        return;
    // Over the owner, as a new window is placed, then pushed inside the free area.
    place.moveCenter(Owner.frameGeometry().center());
    // QRect's right() is left + width - 1, hence the + 1: in an area from 0 to 999, a window 300
    // wide may start at 700 at most and then ends at 999.
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() - place.height() + 1));
    Window.move(place.topLeft());
}
