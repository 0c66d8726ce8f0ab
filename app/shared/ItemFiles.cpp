/*
 * Moves the item list between the document and data files, and builds window titles from the
 * document's file name and modified state. Opening reads the whole file first, asks if needed,
 * then replaces the list. Both ways of saving end in WriteItems, which writes the file and then
 * tells the document where its items now live. A file in the examples folder can be opened, but
 * plain saving diverts it to a name the user picks.
 */
#include "app/shared/ItemFiles.h"

#include "app/shared/CzechCount.h"
#include "app/shared/DataPaths.h"
#include "app/shared/Dialogs.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "model/ItemList.h"
#include "textfile/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <span>

using namespace Qt::StringLiterals;

namespace {

const QString ItemsFilter = u"Data (*.csv *.txt *.tsv);;Všechny soubory (*)"_s;

// "1 položku", "3 položky", "5 položek", thousands set apart as in the window's own messages.
QString ItemCount(std::int32_t N) {
    const auto n = static_cast<std::size_t>(N);
    return GroupedCount(n) + CzechForm(n, u" položku"_s, u" položky"_s, u" položek"_s);
}

// An example is the program's own file: the user's changes go into a file of the user's.
bool IsExample(const QString& Path) {
    return QFileInfo(Path).absoluteDir() == QDir(ExamplesFolder());
}

// The list's items start at index 1, hence X + 1 and Y + 1: with Count 3 the spans cover elements
// 1 to 3. An empty list gives empty spans.
void WriteItems(TDocument& Document, const QString& Path) {
    const TItemList& list = Document.Items();
    const auto count = static_cast<std::size_t>(list.Count);
    WriteFileAtomically(LocalName(Path),
                        FormatDataText(std::span<const double>(list.X + 1, count),
                                       std::span<const double>(list.Y + 1, count), Document.DecimalSeparator,
                                       Document.TitleX().toStdU16String(),
                                       Document.TitleY().toStdU16String()));
    // These follow the write, so an exception from it leaves the document's file name and saved
    // state as they were.
    RememberFolderOf(LocalName(Path));
    Document.MarkSaved(Path);
}

} // namespace

bool OpenItemsFromFile(TDocument& Document, IDialogs& Dialogs, const std::string& Path, bool Ask) {
    // Read before the question, so that an unreadable file throws before the user is asked and
    // while the list is still whole.
    const TDataItems items = ReadDataFile(Path, static_cast<std::size_t>(MaxItems));
    const QString shown = ShownName(Path);
    // The folder is remembered even if the user then answers no; the examples folder is left out.
    if (!IsExample(shown))
        RememberFolderOf(Path);
    const QString name = QFileInfo(shown).fileName();
    const std::int32_t count = Document.Items().Count;
    // The number in the question is that of the items about to be lost, not of those in the file.
    // An empty list has nothing to lose, so it is replaced without asking.
    if (Ask && count > 0 &&
        !Dialogs.AskYesNo(items.X.empty()
                              ? u"Soubor „%1“ neobsahuje žádné položky. Vyprázdnit seznam?"_s.arg(name)
                              : u"Nahradit %1 obsahem souboru „%2“?"_s.arg(ItemCount(count), name)))
        return false;
    Document.Replace(items, QFileInfo(shown).absoluteFilePath());
    return true;
}

void OpenItems(TDocument& Document, IDialogs& Dialogs) {
    const QString name = Dialogs.OpenFileName(u"Otevřít položky"_s, ItemsFilter);
    if (!name.isEmpty())
        OpenItemsFromFile(Document, Dialogs, LocalName(name), true);
}

void SaveItems(TDocument& Document, IDialogs& Dialogs) {
    const QString& file = Document.FileName();
    if (file.isEmpty() || IsExample(file))
        SaveItemsAs(Document, Dialogs);
    else
        WriteItems(Document, file);
}

void SaveItemsAs(TDocument& Document, IDialogs& Dialogs) {
    const QString& file = Document.FileName();
    const QString offered = file.isEmpty() ? u"polozky.csv"_s : QFileInfo(file).fileName();
    const QString name = Dialogs.SaveFileName(u"Uložit položky"_s, offered, ItemsFilter, u"csv"_s);
    if (!name.isEmpty())
        WriteItems(Document, name);
}

QString DocumentTitle(const QString& WindowName, const TDocument& Document) {
    QString title = WindowName;
    if (!Document.FileName().isEmpty())
        title += u" – "_s + QFileInfo(Document.FileName()).fileName();
    if (Document.Modified())
        title += u" *"_s;
    return title;
}

void ShowDocumentInTitle(QWidget& Window, const QString& WindowName, const TDocument& Document) {
    Window.setWindowTitle(DocumentTitle(WindowName, Document));
    // Window is the connection's context, so the connection ends with the window or the document,
    // whichever goes first, and the captured references are not used after that.
    QObject::connect(&Document, &TDocument::FileChanged, &Window, [&Window, WindowName, &Document] {
        Window.setWindowTitle(DocumentTitle(WindowName, Document));
    });
}

QString ExamplesFolder() {
    return QDir::current().absoluteFilePath(u"priklady"_s);
}
