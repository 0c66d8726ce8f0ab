/*
 * Loads a text file into a memo: the whole file is read as bytes, decoded by its byte order mark
 * or by trial, and its line ends are reduced to \n. The memo is touched only after all that has
 * succeeded, so a file that cannot be read throws and leaves the old text in place.
 */
#include "app/TextLoading.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

QString Decode(QStringDecoder::Encoding Encoding, QByteArrayView Bytes) {
    QStringDecoder decoder(Encoding);
    return decoder(Bytes);
}

QString DecodeWithoutMark(const QByteArray& Bytes) {
    // Stateless makes a sequence cut off at the end count as an error, rather than being held back
    // for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(Bytes);
    if (!utf8.hasError())
        return text;
    // The Czech 8-bit code page; without ICU, Latin-1 at least keeps every byte visible.
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250(Bytes);
    return QString::fromLatin1(Bytes);
}

QString JoinLines(const QString& Text) {
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            // Skips the \n of a pair, so "a\r\n\rb" becomes "a\n\nb": one break for the pair, one
            // for the lone \r.
            if (i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

[[noreturn]] void ThrowReadError(const QString& FileName, int Error) {
    const QString path = QDir::current().absoluteFilePath(FileName);
    const QString reason = QString::fromLocal8Bit(std::strerror(Error));
    throw std::runtime_error(
        QStringLiteral("Soubor \"%1\" nelze otevřít. %2").arg(path, reason).toStdString());
}

} // namespace

QString DecodeText(const QByteArray& Bytes) {
    QString text;
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        text = Decode(QStringDecoder::Utf8, QByteArrayView(Bytes).sliced(3));
    else if (Bytes.startsWith("\xFF\xFE"))
        text = Decode(QStringDecoder::Utf16LE, QByteArrayView(Bytes).sliced(2));
    else if (Bytes.startsWith("\xFE\xFF"))
        text = Decode(QStringDecoder::Utf16BE, QByteArrayView(Bytes).sliced(2));
    else
        text = DecodeWithoutMark(Bytes);
    return JoinLines(text);
}

QByteArray ReadTextFile(const QString& FileName) {
    const QByteArray name = QFile::encodeName(FileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowReadError(FileName, errno);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the read before it delivered anything; the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            ThrowReadError(FileName, error);
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

QString MemoText(const QPlainTextEdit& Memo) {
    // toPlainText() would turn no-break spaces into spaces; Czech texts have many.
    QString text = Memo.document()->toRawText();
    // The raw text parts its paragraphs with U+2029; as \n they can be compared with decoded text.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void LoadTextFile(QPlainTextEdit& Memo, const QString& FileName) {
    const QString text = DecodeText(ReadTextFile(FileName));
    // Setting equal text would still reset the cursor and the undo history.
    if (text != MemoText(Memo))
        Memo.setPlainText(text);
}
