#pragma once
// Text files shown in the memo: the introduction and the program fragments, read from the
// working directory at the moment they are needed.

#include <QByteArray>
#include <QString>

class QPlainTextEdit;

// Bytes of a text file to the memo's text: a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE) picks
// the encoding and is dropped; without one, valid UTF-8 is UTF-8 and anything else windows-1250.
// CR LF, a lone CR and a lone LF each end a line; the result uses "\n", as the memo does.
QString DecodeText(const QByteArray& Bytes);

// Reads the file by its bare relative name. Throws std::runtime_error naming the full path and
// the system's reason when it cannot be read.
QByteArray ReadTextFile(const QString& FileName);

// The one way a file gets into the memo; an identical text leaves the memo untouched.
void LoadTextFile(QPlainTextEdit& Memo, const QString& FileName);

// The memo's text in the form DecodeText gives, for comparison.
QString MemoText(const QPlainTextEdit& Memo);
