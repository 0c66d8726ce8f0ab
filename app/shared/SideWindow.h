#pragma once
// What the windows beside the main one share: the one way they open, with the main window's
// commands and their keys, and the undo and redo entries among those commands.

#include "app/shared/Dialogs.h"
#include "app/shared/ProgramCommands.h"
#include "document/Document.h"

#include <QAction>
#include <QString>
#include <QWidget>

// Window no larger than the free area of Owner's screen and wholly inside it, where it would
// otherwise reach beyond it (a large scale on a small screen).
void KeepOnScreen(QWidget& Window, const QWidget& Owner);

// Shows the side window of type TWindow over Owner: built on first use from the document and the
// dialogs, a window of its own that closes with Owner, takes Owner's commands with their keys and
// opens wholly on the screen; asked for again, the same window comes forward.
template <typename TWindow> TWindow& ShowSideWindow(QWidget& Owner, TDocument& Document, IDialogs& Dialogs) {
    auto* window = Owner.findChild<TWindow*>(QString(), Qt::FindDirectChildrenOnly);
    const bool made = !window;
    if (made) {
        window = new TWindow(Document, Dialogs, &Owner);
        ShareCommands(Owner, *window);
        LetHistoryKeysPass(*window);
        KeepOnScreen(*window, Owner);
    }
    window->show();
    // Placed by the platform once shown; kept inside the screen from there.
    if (made)
        KeepOnScreen(*window, Owner);
    window->raise();
    window->activateWindow();
    return *window;
}

// "Zpět" (Ctrl+Z) and "Znovu" (Ctrl+Shift+Z, Ctrl+Y), acting wherever the focus is in Window and
// in the windows that share its commands; a field with typing of its own to take back takes the
// keys first (LetHistoryKeysPass). Each names the step it would take once ShowHistory has run.
QAction* CreateUndoAction(QWidget& Window, TDocument& Document, IDialogs& Dialogs);
QAction* CreateRedoAction(QWidget& Window, TDocument& Document, IDialogs& Dialogs);
void ShowHistory(QAction& Undo, QAction& Redo, const TDocument& Document);
