// Items in and out of the window: the data file, the clipboard, the chart as a picture, a file
// dropped onto the window. After new items the window shows them as after an Add.
#include "app/mainwindow/Unit1.h"

#include "app/exampleswindow/ExamplesWindow.h"
#include "app/shared/DataPaths.h"
#include "app/shared/ItemFiles.h"
#include "app/shared/SideWindow.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <new>
#include <string>

using namespace Qt::StringLiterals;

namespace {

const QString PictureFilter = u"Obrázky PNG (*.png)"_s;

std::span<const double> ListX() {
    return {ItemList.X + 1, static_cast<std::size_t>(ItemList.Count)};
}

std::span<const double> ListY() {
    return {ItemList.Y + 1, static_cast<std::size_t>(ItemList.Count)};
}

} // namespace

void TForm1::CreateDataActions() {
    struct TEntry {
        QString Caption;
        QKeySequence Shortcut;
        void (TForm1::*Run)();
    };
    const TEntry entries[] = {
        {u"Otevřít položky…"_s, QKeySequence(u"Ctrl+O"_s), &TForm1::OpenItemsClick},
        {u"Příklady dat…"_s, QKeySequence(), &TForm1::ExamplesClick},
        {u"Uložit položky"_s, QKeySequence(u"Ctrl+S"_s), &TForm1::SaveItemsClick},
        {u"Uložit položky jako…"_s, QKeySequence(u"Ctrl+Shift+S"_s), &TForm1::SaveItemsAsClick},
        {u"Vložit položky ze schránky"_s, QKeySequence(u"Ctrl+Shift+V"_s), &TForm1::PasteItemsClick},
        {u"Kopírovat položky"_s, QKeySequence(u"Ctrl+Shift+C"_s), &TForm1::CopyItemsClick},
        {u"Uložit graf jako obrázek…"_s, QKeySequence(), &TForm1::SaveChartClick},
        {u"Kopírovat graf"_s, QKeySequence(), &TForm1::CopyChartClick},
    };
    for (const TEntry& e : entries) {
        auto* action = new QAction(e.Caption, this);
        action->setShortcut(e.Shortcut);
        // Wherever the focus is in the window; none of the keys is one the fields use.
        action->setShortcutContext(Qt::WindowShortcut);
        Connect(action, &QAction::triggered, e.Run);
        addAction(action);
        if (e.Run == &TForm1::CopyItemsClick) {
            auto* line = new QAction(this);
            line->setSeparator(true);
            addAction(line);
        }
    }
    // The window's background, the labels, the buttons and the chart pass a right click on to
    // the window, which shows these entries in its own font; the fields and the memo keep their
    // own menus.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        QMenu menu(this);
        menu.setFont(font());
        menu.addActions(actions());
        menu.exec(mapToGlobal(At));
    });

    setAcceptDrops(true);
    // The fields and the memo take dropped text themselves; a dropped file opens instead.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->acceptDrops())
            child->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
}

void TForm1::OpenItemsFile(const QString& Path, bool Ask) {
    OpenLocalItemsFile(LocalName(Path), Ask);
}

void TForm1::OpenLocalItemsFile(const std::string& Path, bool Ask) {
    OpenItemsFromFile(Document, Dialogs, Path, Ask);
}

void TForm1::OpenItemsClick() {
    OpenItems(Document, Dialogs);
}

void TForm1::SaveItemsClick() {
    SaveItems(Document, Dialogs);
}

void TForm1::SaveItemsAsClick() {
    SaveItemsAs(Document, Dialogs);
}

void TForm1::ExamplesClick() {
    ShowSideWindow<TExamplesWindow>(*this, Document, Dialogs);
}

void TForm1::PasteItemsClick() {
    PasteClipboardItems(Document);
}

void TForm1::CopyItemsClick() {
    QGuiApplication::clipboard()->setText(
        QString::fromStdU16String(FormatClipboardText(ListX(), ListY(), DecimalSeparator)));
}

void TForm1::SaveChartClick() {
    const QString name =
        Dialogs.SaveFileName(u"Uložit graf jako obrázek"_s, u"graf.png"_s, PictureFilter, u"png"_s);
    if (name.isEmpty())
        return;
    const QByteArray png = EncodedPng(ChartSurface(), LocalName(name));
    WriteFileAtomically(LocalName(name),
                        std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    RememberFolderOf(LocalName(name));
}

void TForm1::CopyChartClick() {
    QGuiApplication::clipboard()->setImage(ChartSurface());
}

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
    if (MayCarryFile(Event->mimeData()))
        Event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* Event) {
    const std::string file = DroppedFile(*Event);
    if (file.empty())
        return;
    Event->acceptProposedAction();
    // Opened once the drop has ended: the question must not hold up the program the file came
    // from.
    QTimer::singleShot(0, this,
                       [this, file] { Guarded(Dialogs, [this, &file] { OpenLocalItemsFile(file, true); }); });
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drag = static_cast<QDropEvent*>(Event);
        if (!MayCarryFile(drag->mimeData()))
            break;
        if (Event->type() == QEvent::Drop)
            dropEvent(drag);
        else
            drag->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(Watched, Event);
}
