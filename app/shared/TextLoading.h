#pragma once
// Text files shown in the memo: the introduction and the program fragments, read from the
// working directory at the moment they are needed, through the Qt-free reading and decoding of
// textfile/.

#include <QByteArray>
#include <QString>

class QPlainTextEdit;

// Bytes of a text file to the text the memo shows, as DecodeTextBytes decodes them, with each
// line end a "\n", as the memo has it.
QString DecodeText(const QByteArray& Bytes);

// The one way a file gets into the memo. Throws ETextFileError naming the file's full path and a
// reason when the file cannot be read or shown (a line too long for the memo, memory running
// out); the memo is then as it was. A text the memo already holds leaves it untouched.
void LoadTextFile(QPlainTextEdit& Memo, const QString& FileName);

// The memo's text as it hands it back: lines joined by "\n". An unchanged file gives this text
// in InMemoTerms.
QString MemoText(const QPlainTextEdit& Memo);
