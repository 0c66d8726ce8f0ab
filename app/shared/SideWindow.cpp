#include "app/shared/SideWindow.h"

using namespace Qt::StringLiterals;

namespace {

QAction* CreateHistoryAction(QWidget& Window, IDialogs& Dialogs, const QString& Caption,
                             const QList<QKeySequence>& Keys, TDocument& Document, void (TDocument::*Run)()) {
    auto* action = new QAction(Caption, &Window);
    action->setShortcuts(Keys);
    action->setShortcutContext(Qt::WindowShortcut);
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

void ShowHistory(QAction& Undo, QAction& Redo, const TDocument& Document) {
    const bool undo = Document.CanUndo();
    const bool redo = Document.CanRedo();
    Undo.setText(undo ? u"Zpět: "_s + Document.UndoName() : u"Zpět"_s);
    Redo.setText(redo ? u"Znovu: "_s + Document.RedoName() : u"Znovu"_s);
    Undo.setEnabled(undo);
    Redo.setEnabled(redo);
}
