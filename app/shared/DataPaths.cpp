#include "app/shared/DataPaths.h"

#include "app/shared/SelectionReader.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The largest clipboard text: a data file's bound, counted in the UTF-8 bytes the clipboard
// carries.
constexpr std::size_t MaxClipboardBytes = MaxTextFileBytes;

[[noreturn]] void Refuse(const char* Reason) {
    throw EDataFileError(Reason);
}

QString TooLargeReason() {
    return u"Je větší než %1 MiB."_s.arg(MaxClipboardBytes >> 20);
}

// The local file of a URL by its bytes: the path's percent-encoded bytes as they are, which
// keeps a name that is not UTF-8 intact. Windows' names are Unicode, and its URLs' paths begin
// with "/C:/": the name the URL stands for.
std::string LocalFileBytes(const QUrl& Url) {
    if (!Url.isValid() || !Url.isLocalFile() || !Url.host().isEmpty())
        return {};
#ifdef _WIN32
    return LocalName(Url.toLocalFile());
#else
    return QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
}

// text/uri-list: one URL a line, lines starting with "#" are comments.
std::string OnlyLocalFile(const QByteArray& UriList) {
    std::string found;
    int count = 0;
    for (const QByteArray& line : UriList.split('\n')) {
        const QByteArray url = line.trimmed();
        if (url.isEmpty() || url.startsWith('#'))
            continue;
        if (++count > 1)
            return {};
        found = LocalFileBytes(QUrl::fromEncoded(url, QUrl::StrictMode));
    }
    return found;
}

const QString FolderKey = u"soubory/slozka"_s;
const QString DigitsKey = u"zobrazeni/platne_cislice"_s;

} // namespace

QString ClipboardItemsText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (OnX11() && !clipboard->ownsClipboard()) {
        TSelectionAnswer answer =
            AskSelection("CLIPBOARD", "UTF8_STRING", MaxClipboardBytes, SelectionWaitMilliseconds);
        // An owner that answered but has no UTF-8 text may still have Latin-1 text.
        if (answer.Status == TSelectionAnswer::TStatus::Empty)
            answer = AskSelection("CLIPBOARD", "STRING", MaxClipboardBytes, SelectionWaitMilliseconds);
        switch (answer.Status) {
        case TSelectionAnswer::TStatus::Data:
            return QString::fromUtf8(answer.Data);
        case TSelectionAnswer::TStatus::Empty:
            Refuse("Neobsahuje žádné hodnoty.");
        case TSelectionAnswer::TStatus::NoAnswer:
            Refuse("Schránka neodpovídá.");
        case TSelectionAnswer::TStatus::TooLarge:
            throw EDataFileError(TooLargeReason().toStdString());
        case TSelectionAnswer::TStatus::Unavailable:
            break;
        }
    }
    // The program's own clipboard, or a platform whose clipboard answers at once.
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        Refuse("Neobsahuje žádné hodnoty.");
    const QByteArray utf8 = data->data(u"text/plain;charset=utf-8"_s);
    const QByteArray plain = utf8.isEmpty() ? data->data(u"text/plain"_s) : utf8;
    if (static_cast<std::size_t>(plain.size()) > MaxClipboardBytes)
        throw EDataFileError(TooLargeReason().toStdString());
    return data->text();
}

QString ClipboardPasteText() {
    try {
        return ClipboardItemsText();
    } catch (const EDataFileError& e) {
        throw EDataFileError(std::string("Obsah schránky nelze vložit. ") + e.what());
    }
}

void PasteClipboardItems(TDocument& Document) {
    const std::size_t room = static_cast<std::size_t>(MaxItems - Document.Items().Count);
    TDataItems items;
    try {
        items = ParseDataText(ClipboardItemsText().toStdU16String(), room);
        // A header alone, such as a word copied by mistake.
        if (items.X.empty())
            throw EDataFileError("Neobsahuje žádné hodnoty.");
    } catch (const EDataFileError& e) {
        throw EDataFileError(std::string("Obsah schránky nelze vložit. ") + e.what());
    } catch (const std::bad_alloc&) {
        throw EDataFileError(std::string("Obsah schránky nelze vložit. ") + OutOfMemoryReason + ".");
    }
    Document.Append(items, u"Vložit položky ze schránky"_s);
}

QByteArray EncodedPng(const QImage& Picture, const std::string& FileName) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !Picture.save(&buffer, "PNG") || png.isEmpty())
        throw EDataFileError(FileMessage(FileName, "nelze uložit", "Obrázek nelze zakódovat."));
    return png;
}

bool MayCarryFile(const QMimeData* Data) {
    return Data && Data->hasUrls();
}

std::string DroppedFile(const QDropEvent& Event) {
    const QMimeData* data = Event.mimeData();
    if (!MayCarryFile(data))
        return {};
    // A drag from another program on X11: its data is asked for with the program's own bound.
    if (OnX11() && !Event.source()) {
        const TSelectionAnswer answer =
            AskSelection("XdndSelection", "text/uri-list", MaxTextFileBytes, SelectionWaitMilliseconds);
        return answer.Status == TSelectionAnswer::TStatus::Data ? OnlyLocalFile(answer.Data) : std::string();
    }
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 ? LocalFileBytes(urls.front()) : std::string();
}

QString ShownName(const std::string& LocalName) {
#ifdef _WIN32
    return QString::fromStdString(LocalName);
#else
    return QFile::decodeName(QByteArray::fromStdString(LocalName));
#endif
}

std::string LocalName(const QString& Path) {
#ifdef _WIN32
    return Path.toStdString();
#else
    return QFile::encodeName(Path).toStdString();
#endif
}

std::unique_ptr<QSettings> ProgramSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"regrese"_s,
                                       u"regrese"_s);
}

QString RecentFolder() {
    const QString folder = ProgramSettings()->value(FolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(const std::string& LocalName) {
    ProgramSettings()->setValue(FolderKey, QFileInfo(ShownName(FullPath(LocalName))).absolutePath());
}

void RememberShownDigits(TDocument& Document) {
    bool read = false;
    const int digits = ProgramSettings()->value(DigitsKey).toInt(&read);
    if (read)
        Document.SetShownDigits(digits);
    QObject::connect(&Document, &TDocument::DigitsChanged, &Document,
                     [](int Digits) { ProgramSettings()->setValue(DigitsKey, Digits); });
}
