#pragma once
// The data file of the items, as every window opens and saves it: "Otevřít položky", "Uložit
// položky" (to the file the items came from, Ctrl+S) and "Uložit položky jako…" (Ctrl+Shift+S),
// and the file's name in the side windows' titles.

#include <QString>

#include <string>

class IDialogs;
class QWidget;
class TDocument;

// The items of the data file at Path (the system's bytes) replace the document's list as one undo
// step. With Ask and items in the list the user is asked first; false when the answer was no. A
// file that cannot be read throws EDataFileError and changes nothing.
bool OpenItemsFromFile(TDocument& Document, IDialogs& Dialogs, const std::string& Path, bool Ask);

// "Otevřít položky…": the file is asked for and opened as OpenItemsFromFile opens it, asking.
void OpenItems(TDocument& Document, IDialogs& Dialogs);
// "Uložit položky": the items into the file they came from or were last saved to, with its column
// names; where there is none, or it is one of the program's examples, as SaveItemsAs.
void SaveItems(TDocument& Document, IDialogs& Dialogs);
// "Uložit položky jako…": the file is asked for, the current one's name offered.
void SaveItemsAs(TDocument& Document, IDialogs& Dialogs);

// "Graf regrese – mereni.csv *": the window's name, the file's name when there is one, and a star
// while the items are not saved. Window's title follows the document from here on.
QString DocumentTitle(const QString& WindowName, const TDocument& Document);
void ShowDocumentInTitle(QWidget& Window, const QString& WindowName, const TDocument& Document);

// The folder of the examples shipped with the program: "priklady" in the working directory,
// beside the other texts.
QString ExamplesFolder();
