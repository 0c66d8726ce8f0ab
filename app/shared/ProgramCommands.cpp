/*
 * Lets a second window run the first one's actions, and decides who gets the undo and redo keys
 * while a field has the focus. Sharing adds the same action objects to the other window. For the
 * keys, a filter on each text field asks whether the field has a step of its own, and if not,
 * keeps it from claiming the key.
 */
#include "app/shared/ProgramCommands.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

namespace {

// Whether Field has typing of its own to take back (Undo) or do again.
bool HasOwnStep(QObject* Field, bool Undo) {
    // A spin box or combo box keeps its typing in an inner line edit, so that is the one asked. A
    // combo box that is not editable has none; the cast below then gives null and the answer is
    // false.
    if (auto* box = qobject_cast<QAbstractSpinBox*>(Field))
        Field = box->findChild<QLineEdit*>();
    else if (auto* combo = qobject_cast<QComboBox*>(Field))
        Field = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(Field))
        return !line->isReadOnly() && (Undo ? line->isUndoAvailable() : line->isRedoAvailable());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Field))
        return !memo->isReadOnly() &&
               (Undo ? memo->document()->isUndoAvailable() : memo->document()->isRedoAvailable());
    return false;
}

class THistoryKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    // A field claims the keys before the window's shortcuts see them; it is refused the claim.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(Event);
        const QKeyCombination combination = key->keyCombination();
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo) ||
                          combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
        if ((!undo && !redo) || HasOwnStep(Watched, undo))
            return false;
        // An ignored override leaves the key to the shortcuts, and returning true keeps the event
        // from the field, which would otherwise accept it.
        Event->ignore();
        return true;
    }
};

} // namespace

void ShareCommands(const QWidget& Owner, QWidget& Window) {
    for (QAction* action : Owner.actions())
        if (!action->shortcuts().isEmpty())
            Window.addAction(action);
}

void LetHistoryKeysPass(QWidget& Window) {
    auto* keys = new THistoryKeys(&Window);
    // Only fields that exist at this call get the filter, so it belongs after the window's
    // controls are built.
    for (QWidget* field : Window.findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
            qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field))
            field->installEventFilter(keys);
}
