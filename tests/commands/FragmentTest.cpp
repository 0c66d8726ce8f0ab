// The fragment texts quote the program's own code. Each quotation stands between a line
// "// ==== <file> ====" and a line "// ===="; a line "// ..." inside marks left-out lines. Every
// quoted piece must appear, line for line, in the named source file, so a change of the code that
// a fragment shows fails here until the fragment is brought along.
#include "app/shared/TextLoading.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct TQuote {
    QString File;
    std::vector<QString> Pieces; // each a run of whole lines joined by "\n"
};

struct TFragment {
    QString Heading;
    std::vector<TQuote> Quotes;
    QString Error; // empty when the markers pair up
};

QString Read(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeText(file.readAll());
}

TFragment ParseFragment(const QString& Text) {
    static const QRegularExpression open(u"^// ==== (\\S+) ====$"_s);
    static const QRegularExpression gap(u"^\\s*// \\.\\.\\.$"_s);
    TFragment fragment;
    const QStringList lines = Text.split(u'\n');
    fragment.Heading = lines.value(0);
    TQuote* quote = nullptr;
    QStringList piece;
    const auto endPiece = [&] {
        if (!piece.isEmpty())
            quote->Pieces.push_back(piece.join(u'\n'));
        piece.clear();
    };
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch m = open.match(line); m.hasMatch()) {
            if (quote)
                fragment.Error = u"quotation not closed before "_s + line;
            fragment.Quotes.push_back({m.captured(1), {}});
            quote = &fragment.Quotes.back();
        } else if (line == u"// ===="_s) {
            if (!quote)
                fragment.Error = u"closing line without an opening one"_s;
            else
                endPiece();
            quote = nullptr;
        } else if (quote && gap.match(line).hasMatch()) {
            endPiece();
        } else if (quote) {
            piece << line;
        }
    }
    if (quote)
        fragment.Error = u"last quotation not closed"_s;
    return fragment;
}

// Whether Piece stands in Source as whole lines.
bool HasLines(const QString& Source, const QString& Piece) {
    for (qsizetype at = Source.indexOf(Piece); at >= 0; at = Source.indexOf(Piece, at + 1)) {
        const qsizetype end = at + Piece.size();
        const bool lineStart = at == 0 || Source[at - 1] == u'\n';
        const bool lineEnd = end == Source.size() || Source[end] == u'\n';
        if (lineStart && lineEnd)
            return true;
    }
    return false;
}

struct FragmentCase {
    const char* File;
    const char* Handler; // the command's handler, which the fragment must show
};

const FragmentCase Fragments[] = {
    {"PP.txt", "void TForm1::Button1Click() {"},
    {"UP.txt", "void TForm1::Button2Click() {"},
    {"OP.txt", "void TForm1::Button3Click() {"},
    {"N.txt", "void TForm1::BitBtn1Click() {"},
    {"D.txt", "void TForm1::BitBtn2Click() {"},
    {"G.txt", "std::int64_t PixelX(double X, double XScale) {"},
    {"V.txt", "S::Store(R.Slope,"},
};

} // namespace

TEST(FragmentTest, QuotationsMatchTheSources) {
    const QDir texts(QStringLiteral(REGRESE_TEXTS_DIR));
    const QDir sources(QStringLiteral(REGRESE_SOURCE_DIR));
    for (const FragmentCase& c : Fragments) {
        SCOPED_TRACE(c.File);
        const QString text = Read(texts.filePath(QString::fromUtf8(c.File)));
        ASSERT_FALSE(text.isEmpty());
        const TFragment fragment = ParseFragment(text);
        EXPECT_TRUE(fragment.Error.isEmpty()) << fragment.Error.toStdString();
        EXPECT_FALSE(fragment.Heading.isEmpty());
        EXPECT_FALSE(fragment.Heading.startsWith(u"//"_s));
        ASSERT_FALSE(fragment.Quotes.empty());
        bool showsHandler = false;
        for (const TQuote& quote : fragment.Quotes) {
            SCOPED_TRACE(quote.File.toStdString());
            const QString source = Read(sources.filePath(quote.File));
            ASSERT_FALSE(source.isEmpty()) << "no such source file";
            EXPECT_FALSE(quote.Pieces.empty());
            for (const QString& piece : quote.Pieces) {
                EXPECT_TRUE(HasLines(source, piece)) << "not in the source:\n" << piece.toStdString();
                showsHandler = showsHandler || piece.contains(QString::fromUtf8(c.Handler));
            }
        }
        EXPECT_TRUE(showsHandler) << c.Handler;
    }
}

// The check itself: a changed line, part of a line and a missing closing line are caught.
TEST(FragmentTest, ChangedQuotationsAreCaught) {
    const QString source = u"int A() {\n    return 1;\n}\n\nint B() {\n    return 2;\n}\n"_s;
    struct Case {
        const char* Name;
        const char16_t* Fragment;
        bool Matches;
        bool WellFormed;
    } const cases[] = {
        {"verbatim", u"H\n// ==== f ====\nint A() {\n    return 1;\n}\n// ====", true, true},
        {"with a gap", u"H\n// ==== f ====\nint A() {\n// ...\nint B() {\n// ====", true, true},
        {"changed line", u"H\n// ==== f ====\nint A() {\n    return 3;\n// ====", false, true},
        {"part of a line", u"H\n// ==== f ====\n    return\n// ====", false, true},
        {"not closed", u"H\n// ==== f ====\nint A() {", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFragment fragment = ParseFragment(QString::fromUtf16(c.Fragment));
        EXPECT_EQ(fragment.Error.isEmpty(), c.WellFormed);
        ASSERT_EQ(fragment.Quotes.size(), 1u);
        bool all = true;
        for (const QString& piece : fragment.Quotes[0].Pieces)
            all = all && HasLines(source, piece);
        EXPECT_EQ(all, c.Matches);
    }
}
