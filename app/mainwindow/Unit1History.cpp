// Nothing a class types is lost: undo and redo of every change of the items, emptying the list
// behind a question, the table of items, and the question before closing over unsaved items.
#include "app/chartwindow/ChartWindow.h"
#include "app/mainwindow/Unit1.h"
#include "app/shared/CzechCount.h"
#include "app/shared/DataPaths.h"
#include "app/shared/SideWindow.h"
#include "app/statisticswindow/StatisticsWindow.h"
#include "app/tablewindow/ItemTableWindow.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "textfile/TextFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QSessionManager>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <span>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// "Odebrat 1 položku?", "Odebrat všechny 3 položky?", "Odebrat všech 10 000 položek?"
QString RemoveAllQuestion(std::int32_t N) {
    const auto n = static_cast<std::size_t>(N);
    return CzechForm(n, u"Odebrat %1 položku?"_s, u"Odebrat všechny %1 položky?"_s,
                     u"Odebrat všech %1 položek?"_s)
        .arg(GroupedCount(n));
}

// The recovery file's items. A line that does not read (a write cut short when the system went
// down) is left out and named; the others are offered. Throws when the file cannot be read.
struct TRecovery {
    TDataItems Items;
    QStringList BadLines;
};

TRecovery ReadRecovery(const std::string& Path) {
    std::u16string text;
    try {
        text = DecodeTextBytes(ReadTextFileBytes(Path));
    } catch (const ETextFileError& e) {
        throw EDataFileError(e.what());
    }
    TRecovery found;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
        if (line.find_first_not_of(u" \t;,") == std::u16string_view::npos)
            continue;
        const auto bad = [&found, number, line] {
            found.BadLines << u"Řádek %1: %2"_s.arg(number).arg(QString::fromStdString(QuotedValue(line)));
        };
        try {
            const TDataItems items =
                ParseDataText(line, static_cast<std::size_t>(MaxItems) - found.Items.X.size());
            // A header has its place in the first line only.
            if (items.X.empty() && number > 1)
                bad();
            found.Items.X.insert(found.Items.X.end(), items.X.begin(), items.X.end());
            found.Items.Y.insert(found.Items.Y.end(), items.Y.begin(), items.Y.end());
        } catch (const EDataFileError&) {
            bad();
        }
    }
    return found;
}

} // namespace

void TForm1::CreateWindowActions() {
    UndoAction = CreateUndoAction(*this, Document, Dialogs);
    RedoAction = CreateRedoAction(*this, Document, Dialogs);
    struct TEntry {
        QString Caption; // none: a line between entries
        QKeySequence Shortcut;
        void (TForm1::*Run)();
        QAction* Made = nullptr;
    };
    const TEntry entries[] = {
        {{}, {}, nullptr},
        {u"Zvětšit graf…"_s, QKeySequence(u"Ctrl+G"_s), &TForm1::ChartWindowClick},
        {{}, {}, nullptr},
        {u"Zpět"_s, {}, nullptr, UndoAction},
        {u"Znovu"_s, {}, nullptr, RedoAction},
        {u"Odebrat všechny položky"_s, {}, &TForm1::RemoveAllClick},
        {u"Tabulka položek…"_s, QKeySequence(u"Ctrl+L"_s), &TForm1::ItemTableClick},
        {u"Statistika regrese…"_s, QKeySequence(u"Ctrl+T"_s), &TForm1::StatisticsClick},
    };
    for (const TEntry& e : entries) {
        QAction* action = e.Made ? e.Made : new QAction(e.Caption, this);
        if (e.Caption.isEmpty()) {
            action->setSeparator(true);
        } else if (!e.Made) {
            action->setShortcut(e.Shortcut);
            // Wherever the focus is in the window, as the item commands' keys.
            action->setShortcutContext(Qt::WindowShortcut);
            Connect(action, &QAction::triggered, e.Run);
        }
        addAction(action);
    }
    UpdateHistoryActions();
    LetHistoryKeysPass(*this);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &TForm1::CommitData);
    RecoveryTimer->setObjectName(u"RecoveryTimer"_s);
    RecoveryTimer->setSingleShot(true);
    RecoveryTimer->setInterval(30'000);
    Connect(RecoveryTimer, &QTimer::timeout, &TForm1::RecoveryTimerTimer);
    // Not restarted by every change: typing without a pause would put the write off for ever.
    connect(&Document, &TDocument::ItemsChanged, this, [this] {
        if (!RecoveryTimer->isActive())
            RecoveryTimer->start();
    });
    connect(&Document, &TDocument::FileChanged, this, [this] {
        if (!Document.Modified())
            DropRecovery();
    });
}

void TForm1::UpdateHistoryActions() {
    ShowHistory(*UndoAction, *RedoAction, Document);
}

void TForm1::UndoClick() {
    Document.Undo();
}

void TForm1::RedoClick() {
    Document.Redo();
}

void TForm1::RemoveAllClick() {
    if (ItemList.Count >= 1 && Dialogs.AskYesNo(RemoveAllQuestion(ItemList.Count)))
        Document.RemoveAll();
}

void TForm1::ChartWindowClick() {
    ShowSideWindow<TChartWindow>(*this, Document, Dialogs);
}

void TForm1::ItemTableClick() {
    ShowSideWindow<TItemTableWindow>(*this, Document, Dialogs);
}

// Built when first asked for: until then no statistics are computed at all.
void TForm1::StatisticsClick() {
    ShowSideWindow<TStatisticsWindow>(*this, Document, Dialogs);
}

void TForm1::closeEvent(QCloseEvent* Event) {
    bool close = true;
    Guarded(Dialogs, [this, &close] { close = MayClose(); });
    Event->setAccepted(close);
    if (close)
        DropRecovery();
}

bool TForm1::MayClose() {
    if (!Document.Modified())
        return true;
    switch (Dialogs.AskSaveChanges(u"Uložit změny v seznamu položek?"_s)) {
    case TSaveAnswer::Save:
        // Cancelling the save dialog, or a file that cannot be written, keeps the window.
        Guarded(Dialogs, [this] { SaveItemsClick(); });
        return !Document.Modified();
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
        if (!Document.Modified())
            return;
        if (Manager.allowsInteraction()) {
            const bool close = MayClose();
            Manager.release();
            if (!close)
                Manager.cancel();
        } else {
            KeepUnsavedItems();
        }
    });
}

QString TForm1::RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TForm1::RecoveryPath() {
    const QString folder = RecoveryFolder();
    return folder.isEmpty()
               ? QString()
               : QDir(folder).filePath(u"neulozene-polozky-%1.csv"_s.arg(QCoreApplication::applicationPid()));
}

// The items are the user's alone: the folder 0700, the file 0600 before anything is in it (the
// atomic write keeps the old file's mode).
void TForm1::SaveRecovery(const QString& Path) {
    if (Path.isEmpty())
        return;
    const QString folder = QFileInfo(Path).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(Path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
    const auto count = static_cast<std::size_t>(ItemList.Count);
    // The decimal point, whatever this run's separator: the next run may have another.
    WriteFileAtomically(LocalName(Path),
                        FormatDataText(std::span<const double>(ItemList.X + 1, count),
                                       std::span<const double>(ItemList.Y + 1, count), u'.'));
}

void TForm1::OfferRecoveries(const QString& Folder) {
    if (Folder.isEmpty())
        return;
    const QDir dir(Folder);
    // The name without a number is the one earlier versions wrote.
    for (const QString& name : dir.entryList({u"neulozene-polozky*.csv"_s},
                                             QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (path == RecoveryFile)
            continue;
        // A running instance's file is its own.
        QLockFile lock(path + u".lock"_s);
        if (!lock.tryLock(0))
            continue;
        Guarded(Dialogs, [this, &path] { OfferRecovery(path); });
    }
}

// A folder that cannot be written (read-only, full) is said once; the program goes on, and the
// next change tries again.
void TForm1::RecoveryTimerTimer() {
    try {
        KeepUnsavedItems();
    } catch (const ETextFileError& e) {
        if (std::exchange(RecoveryFailureShown, true))
            return;
        Dialogs.ShowMessage(u"Neuložené položky nelze průběžně ukládat do souboru obnovy: %1. Program "
                            u"pracuje dál; uložte položky do souboru."_s.arg(QString::fromUtf8(e.what())));
    }
}

void TForm1::KeepUnsavedItems() {
    RecoveryTimer->stop();
    // An emptied list loses nothing that a file would keep.
    if (!Document.Modified() || ItemList.Count < 1) {
        DropRecovery();
        return;
    }
    if (!RecoveryLock && !RecoveryFile.isEmpty()) {
        RecoveryLock = std::make_unique<QLockFile>(RecoveryFile + u".lock"_s);
        RecoveryLock->tryLock(0);
    }
    SaveRecovery(RecoveryFile);
    WroteRecovery = !RecoveryFile.isEmpty();
}

void TForm1::DropRecovery() {
    RecoveryTimer->stop();
    if (WroteRecovery)
        QFile::remove(RecoveryFile);
    WroteRecovery = false;
    RecoveryLock.reset();
}

// The recovered items are in no file, so closing over them asks again; they go at once to this
// run's recovery file. The file stays until they are restored or plainly discarded.
void TForm1::OfferRecovery(const QString& Path) {
    if (Path.isEmpty() || (WroteRecovery && Path == RecoveryFile))
        return;
    const QFileInfo info(Path);
    if (!info.exists())
        return;
    if (!info.isFile()) {
        // Said once, not at every start: the folder is the user's to move.
        const std::unique_ptr<QSettings> settings = ProgramSettings();
        if (settings->value(u"ReportedRecoveryFolder"_s).toString() != Path) {
            settings->setValue(u"ReportedRecoveryFolder"_s, Path);
            Dialogs.ShowMessage(
                u"Na místě souboru obnovy „%1“ je složka; neuložené položky se do něj nedají uložit."_s.arg(
                    QDir::toNativeSeparators(Path)));
        }
        return;
    }
    const TRecovery found = ReadRecovery(LocalName(Path));
    QString text = u"Obnovit položky z minula?"_s;
    if (!found.BadLines.isEmpty())
        text += u"\n\nTyto řádky souboru obnovy nelze přečíst a obnoveny nebudou:\n"_s +
                found.BadLines.join(u'\n');
    switch (Dialogs.AskRecovery(text)) {
    case TRecoveryAnswer::Later:
        return;
    case TRecoveryAnswer::Discard:
        QFile::remove(Path);
        return;
    case TRecoveryAnswer::Restore:
        break;
    }
    {
        const TDocumentStep step(Document, u"Obnovit položky z minula"_s, TItemCommand::Open);
        Document.Replace(found.Items);
    }
    KeepUnsavedItems();
    if (Path != RecoveryFile)
        QFile::remove(Path);
}
