#pragma once
// What the windows beside the main one share: the one way they open, and the undo and redo
// entries that every window editing the items offers with the same keys.

#include "app/shared/Dialogs.h"
#include "document/Document.h"

#include <QAction>
#include <QString>
#include <QWidget>

// Shows the side window of type TWindow over Owner: built on first use from the document and the
// dialogs, a window of its own that closes with Owner; asked for again, the same window comes
// forward.
template <typename TWindow> TWindow& ShowSideWindow(QWidget& Owner, TDocument& Document, IDialogs& Dialogs) {
    auto* window = Owner.findChild<TWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TWindow(Document, Dialogs, &Owner);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

// "Zpět" (Ctrl+Z) and "Znovu" (Ctrl+Shift+Z, Ctrl+Y), acting wherever the focus is in Window; a
// value field takes Ctrl+Z and Ctrl+Shift+Z first, for its typing. Each names the step it would
// take once ShowHistory has run.
QAction* CreateUndoAction(QWidget& Window, TDocument& Document, IDialogs& Dialogs);
QAction* CreateRedoAction(QWidget& Window, TDocument& Document, IDialogs& Dialogs);
void ShowHistory(QAction& Undo, QAction& Redo, const TDocument& Document);
