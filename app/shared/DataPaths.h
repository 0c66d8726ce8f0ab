#pragma once
// Where the window's items come from outside: the clipboard's text, the file a drag carries, and
// the folder the file dialogs start in.

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

class QDropEvent;
class QImage;
class QMimeData;

// How long the program waits for the owner of the clipboard or of a drag's data to answer, each
// time it asks: well within the 5 s after which a window manager takes a window for hung.
inline constexpr int SelectionWaitMilliseconds = 2000;

// The clipboard's text, asked for once. Throws EDataFileError with the reason when the owner does
// not answer ("Schránka neodpovídá."), when the text is larger than a data file may be (it is
// then never converted) or when there is no text.
QString ClipboardItemsText();

// The clipboard's text for a paste, asked for as ClipboardItemsText asks: what cannot be read is
// thrown as "Obsah schránky nelze vložit. …".
QString ClipboardPasteText();

class TDocument;
// "Vložit položky ze schránky": the clipboard's items appended to the document's list, as many as
// fit. A clipboard without items, or one that cannot be read, throws with the message
// "Obsah schránky nelze vložit. …" and changes nothing.
void PasteClipboardItems(TDocument& Document);

// The chart as PNG bytes for the file FileName. A buffer that cannot be opened or a picture
// that cannot be encoded throws EDataFileError, so that the user's file is never replaced by an
// empty one.
QByteArray EncodedPng(const QImage& Picture, const std::string& FileName);

// Whether a drag may carry one local file: checked by the formats only, since asking a foreign
// drag's data waits on the program it comes from.
bool MayCarryFile(const QMimeData* Data);

// The one local file the drop carries, by its name's bytes as the system has them (a name need
// not be UTF-8), or "" when it carries anything else or its source does not answer.
std::string DroppedFile(const QDropEvent& Event);

// A name's bytes as Qt shows and takes names; one that is not UTF-8 shows U+FFFD for its bytes.
QString ShownName(const std::string& LocalName);
// A name as the file functions take it: the system's bytes on Linux, UTF-8 on Windows (whose
// names are Unicode, opened through the wide-character calls).
std::string LocalName(const QString& Path);

class QSettings;
// The program's settings: regrese.ini in the user's configuration folder (~/.config/regrese,
// %APPDATA%\regrese on Windows).
std::unique_ptr<QSettings> ProgramSettings();

// The folder of the file last opened or saved, kept between starts; "" before the first.
QString RecentFolder();
void RememberFolderOf(const std::string& LocalName);

// The document takes the digits last chosen, and keeps every new choice, between starts.
void RememberShownDigits(TDocument& Document);
