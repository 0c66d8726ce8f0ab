// Items in and out of the window: the data file, the clipboard, the chart as a picture, a file
// dropped onto the window. After new items the window shows them as after an Add.
#include "app/Unit1.h"

#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

const QString ItemsFilter = u"Data (*.csv *.txt *.tsv);;Všechny soubory (*)"_s;
const QString PictureFilter = u"Obrázky PNG (*.png)"_s;

std::string LocalName(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

std::span<const double> ListX() {
    return {ItemList.X + 1, static_cast<std::size_t>(ItemList.Count)};
}

std::span<const double> ListY() {
    return {ItemList.Y + 1, static_cast<std::size_t>(ItemList.Count)};
}

// "1 položku", "3 položky", "5 položek", thousands set apart as in the window's own messages.
QString ItemCount(std::int32_t N) {
    const QString digits = QString::fromStdU16String(FormatCount(static_cast<std::size_t>(N)));
    const char16_t* noun = N == 1 ? u"položku" : (N >= 2 && N <= 4 ? u"položky" : u"položek");
    return digits + u' ' + QString::fromUtf16(noun);
}

// The one local file that a drag carries, or nothing.
QString DraggedFile(const QMimeData* Data) {
    if (!Data || !Data->hasUrls() || Data->urls().size() != 1 || !Data->urls().front().isLocalFile())
        return {};
    return Data->urls().front().toLocalFile();
}

} // namespace

void TForm1::CreateDataActions() {
    struct TEntry {
        QAction*& Action;
        QString Caption;
        QKeySequence Shortcut;
        void (TForm1::*Run)();
    };
    const TEntry entries[] = {
        {OpenItemsAction, u"Otevřít položky…"_s, QKeySequence(u"Ctrl+O"_s), &TForm1::OpenItemsClick},
        {SaveItemsAction, u"Uložit položky…"_s, QKeySequence(u"Ctrl+S"_s), &TForm1::SaveItemsClick},
        {PasteItemsAction, u"Vložit položky ze schránky"_s, QKeySequence(u"Ctrl+Shift+V"_s),
         &TForm1::PasteItemsClick},
        {CopyItemsAction, u"Kopírovat položky"_s, QKeySequence(u"Ctrl+Shift+C"_s), &TForm1::CopyItemsClick},
        {SaveChartAction, u"Uložit graf jako obrázek…"_s, QKeySequence(), &TForm1::SaveChartClick},
        {CopyChartAction, u"Kopírovat graf"_s, QKeySequence(), &TForm1::CopyChartClick},
    };
    for (const TEntry& e : entries) {
        e.Action = new QAction(e.Caption, this);
        e.Action->setShortcut(e.Shortcut);
        // Wherever the focus is in the window; none of the keys is one the fields use.
        e.Action->setShortcutContext(Qt::WindowShortcut);
        Connect(e.Action, &QAction::triggered, e.Run);
        addAction(e.Action);
        if (e.Action == CopyItemsAction) {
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

void TForm1::ShowChangedList() {
    ShowCurrentItem();
    if (ItemList.Count >= 1)
        RefreshFit();
    else
        RedrawChart();
}

void TForm1::OpenItemsFile(const QString& Path, bool Ask) {
    const TDataItems items = ReadDataFile(LocalName(Path), static_cast<std::size_t>(MaxItems));
    if (Ask && ItemList.Count > 0 &&
        !Dialogs.AskYesNo(u"Nahradit %1 obsahem souboru „%2“?"_s.arg(ItemCount(ItemList.Count),
                                                                     QFileInfo(Path).fileName())))
        return;
    ItemList.Count = 0;
    ItemList.Current = 0;
    AppendItems(ItemList, items);
    ShowChangedList();
}

void TForm1::OpenItemsClick() {
    const QString name = Dialogs.OpenFileName(u"Otevřít položky"_s, ItemsFilter);
    if (!name.isEmpty())
        OpenItemsFile(name, true);
}

void TForm1::SaveItemsClick() {
    const QString name = Dialogs.SaveFileName(u"Uložit položky"_s, u"polozky.csv"_s, ItemsFilter, u"csv"_s);
    if (!name.isEmpty())
        WriteFileAtomically(LocalName(name), FormatDataText(ListX(), ListY(), DecimalSeparator));
}

void TForm1::PasteItemsClick() {
    const QString text = QGuiApplication::clipboard()->text();
    const std::size_t room = static_cast<std::size_t>(MaxItems - ItemList.Count);
    TDataItems items;
    try {
        if (static_cast<std::size_t>(text.size()) > MaxTextFileBytes)
            throw EDataFileError("Je příliš dlouhý.");
        items = ParseDataText(text.toStdU16String(), room);
    } catch (const EDataFileError& e) {
        throw EDataFileError(std::string("Obsah schránky nelze vložit. ") + e.what());
    }
    if (items.X.empty())
        return;
    AppendItems(ItemList, items);
    ShowChangedList();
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ChartSurface().save(&buffer, "PNG");
    WriteFileAtomically(LocalName(name),
                        std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

void TForm1::CopyChartClick() {
    QGuiApplication::clipboard()->setImage(ChartSurface());
}

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
    if (!DraggedFile(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* Event) {
    const QString file = DraggedFile(Event->mimeData());
    if (file.isEmpty())
        return;
    Event->acceptProposedAction();
    // Opened once the drop has ended: the question must not hold up the program the file came
    // from.
    QTimer::singleShot(0, this,
                       [this, file] { Guarded(Dialogs, [this, &file] { OpenItemsFile(file, true); }); });
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drag = static_cast<QDropEvent*>(Event);
        if (DraggedFile(drag->mimeData()).isEmpty())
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
