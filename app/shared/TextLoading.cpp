#include "app/shared/TextLoading.h"

#include "textfile/MemoText.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <string>

QString DecodeText(const QByteArray& Bytes) {
    return QString::fromStdU16String(WithNewlineEnds(DecodeTextBytes(std::string_view(Bytes))));
}

QString MemoText(const QPlainTextEdit& Memo) {
    // toPlainText() would also turn no-break spaces into spaces and U+2028 into "\n"; the raw
    // text keeps every character but the paragraph ends.
    QString text = Memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void LoadTextFile(QPlainTextEdit& Memo, const QString& FileName) {
    const std::string path = QFile::encodeName(FileName).toStdString();
    LoadingTextFile(path, [&] {
        const std::u16string text = DecodeTextBytes(ReadTextFileBytes(path));
        static_assert(MaxMemoLineLength == 10000, "the reason below names the figure");
        if (LongestMemoLine(text) > MaxMemoLineLength)
            throw TextFileFailure(path, "Má řádek delší než 10 000 znaků");
        // Compared in the memo's own terms, so that a text the memo already shows, whatever
        // characters it holds, leaves the memo and its scroll position alone; shown with its own
        // characters, which the memo displays the same.
        if (QString::fromStdU16String(InMemoTerms(text)) != MemoText(Memo))
            Memo.setPlainText(QString::fromStdU16String(WithNewlineEnds(text)));
    });
}
