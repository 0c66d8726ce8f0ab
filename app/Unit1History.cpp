// Nothing a class types is lost: undo and redo of every change of the items, emptying the list
// behind a question, the table of items, and the question before closing over unsaved items.
#include "app/ItemHistory.h"

#include "app/CzechCount.h"
#include "app/ItemTableWindow.h"
#include "app/Unit1.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "textfile/TextFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QStandardPaths>

#include <span>

using namespace Qt::StringLiterals;

namespace {

// "Odebrat 1 položku?", "Odebrat všechny 3 položky?", "Odebrat všech 10 000 položek?"
QString RemoveAllQuestion(std::int32_t N) {
    const auto n = static_cast<std::size_t>(N);
    return CzechForm(n, u"Odebrat %1 položku?"_s, u"Odebrat všechny %1 položky?"_s,
                     u"Odebrat všech %1 položek?"_s)
        .arg(GroupedCount(n));
}

} // namespace

TItemStep::TItemStep(TForm1& Window, QString StepName, bool OpensFile)
    : Form(Window), Name(std::move(StepName)), Opens(OpensFile) {
    Form.History.Begin(ItemList);
}

TItemStep::~TItemStep() {
    try {
        if (!Form.History.End(Name, ItemList))
            return;
        if (Opens)
            Form.History.MarkSaved(ItemList);
        Form.UpdateHistoryActions();
    } catch (...) {
        // Out of memory for one more step: the change stays, unrecorded, and the next command
        // records it with its own.
    }
}

void TForm1::CreateHistoryActions() {
    auto* line = new QAction(this);
    line->setSeparator(true);
    addAction(line);
    struct TEntry {
        QAction*& Action;
        QString Caption;
        QList<QKeySequence> Shortcuts;
        void (TForm1::*Run)();
    };
    const TEntry entries[] = {
        {UndoAction, u"Zpět"_s, {QKeySequence(u"Ctrl+Z"_s)}, &TForm1::UndoClick},
        {RedoAction,
         u"Znovu"_s,
         {QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)},
         &TForm1::RedoClick},
        {RemoveAllAction, u"Odebrat všechny položky"_s, {}, &TForm1::RemoveAllClick},
        {ItemTableAction, u"Tabulka položek…"_s, {QKeySequence(u"Ctrl+L"_s)}, &TForm1::ItemTableClick},
    };
    for (const TEntry& e : entries) {
        e.Action = new QAction(e.Caption, this);
        e.Action->setShortcuts(e.Shortcuts);
        // Wherever the focus is; a value field takes Ctrl+Z and Ctrl+Shift+Z first, for its typing.
        e.Action->setShortcutContext(Qt::WindowShortcut);
        Connect(e.Action, &QAction::triggered, e.Run);
        addAction(e.Action);
    }
    UpdateHistoryActions();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &TForm1::CommitData);
}

void TForm1::UpdateHistoryActions() {
    const bool undo = History.CanUndo();
    const bool redo = History.CanRedo();
    UndoAction->setText(undo ? u"Zpět: "_s + History.UndoName() : u"Zpět"_s);
    RedoAction->setText(redo ? u"Znovu: "_s + History.RedoName() : u"Znovu"_s);
    UndoAction->setEnabled(undo);
    RedoAction->setEnabled(redo);
    if (ItemTable)
        ItemTable->ListChanged();
}

// The list is shown as the command that left it showed it: the item fields, then the fit with
// its fields, chart and introduction, or the chart alone for an empty list.
void TForm1::UndoClick() {
    // A change no command recorded becomes a step first, so that it is what goes back.
    History.Begin(ItemList);
    History.End({}, ItemList);
    if (!History.CanUndo())
        return;
    RestoreItems(History.Undo(), ItemList);
    UpdateHistoryActions();
    ShowChangedList();
}

void TForm1::RedoClick() {
    History.Begin(ItemList);
    History.End({}, ItemList);
    if (!History.CanRedo())
        return;
    RestoreItems(History.Redo(), ItemList);
    UpdateHistoryActions();
    ShowChangedList();
}

// Ends as removing the last item with "Odebrat položku" ends: 0 z 0, the chart of the empty
// list, and a, b and R² keep the last fit.
void TForm1::RemoveAllClick() {
    if (ItemList.Count < 1 || !Dialogs.AskYesNo(RemoveAllQuestion(ItemList.Count)))
        return;
    const TItemStep step(*this, u"Odebrat všechny položky"_s);
    ItemList.Count = 0;
    ItemList.Current = 0;
    ShowCurrentItem();
    RedrawChart();
}

void TForm1::ItemTableClick() {
    if (!ItemTable)
        ItemTable = new TItemTableWindow(*this);
    ItemTable->show();
    ItemTable->raise();
    ItemTable->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* Event) {
    bool close = true;
    Guarded(Dialogs, [this, &close] { close = MayClose(); });
    Event->setAccepted(close);
}

bool TForm1::MayClose() {
    if (!History.Modified(ItemList))
        return true;
    switch (Dialogs.AskSaveChanges(u"Uložit změny v seznamu položek?"_s)) {
    case TSaveAnswer::Save:
        // Cancelling the save dialog, or a file that cannot be written, keeps the window.
        Guarded(Dialogs, [this] { SaveItemsClick(); });
        return !History.Modified(ItemList);
    case TSaveAnswer::Discard:
        return true;
    case TSaveAnswer::Cancel:
        break;
    }
    return false;
}

// The session manager asks before the session ends; where it lets the program ask the user, the
// question is the one of closing the window, else the items go to the recovery file.
void TForm1::CommitData(QSessionManager& Manager) {
    Guarded(Dialogs, [this, &Manager] {
        if (!History.Modified(ItemList))
            return;
        if (Manager.allowsInteraction()) {
            const bool close = MayClose();
            Manager.release();
            if (!close)
                Manager.cancel();
        } else {
            SaveRecovery(RecoveryPath());
        }
    });
}

QString TForm1::RecoveryPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(u"neulozene-polozky.csv"_s);
}

void TForm1::SaveRecovery(const QString& Path) {
    if (Path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(Path).absolutePath());
    const auto count = static_cast<std::size_t>(ItemList.Count);
    // The decimal point, whatever this run's separator: the next run may have another.
    WriteFileAtomically(QFile::encodeName(Path).toStdString(),
                        FormatDataText(std::span<const double>(ItemList.X + 1, count),
                                       std::span<const double>(ItemList.Y + 1, count), u'.'));
}

// The recovered items are in no file, so closing over them asks again. The file is offered once.
void TForm1::OfferRecovery(const QString& Path) {
    if (Path.isEmpty() || !QFileInfo::exists(Path))
        return;
    const bool restore = Dialogs.AskYesNo(u"Obnovit položky z minula?"_s);
    struct TRemove {
        const QString& Path;
        ~TRemove() { QFile::remove(Path); }
    } remove{Path};
    if (!restore)
        return;
    const TItemStep step(*this, u"Obnovit položky z minula"_s);
    OpenItemsFile(Path, true);
}
