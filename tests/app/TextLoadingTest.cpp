/*
 * Checks the way from the bytes of a text file to the text in the memo: decoding, line ends, size
 * limits and the report when a file cannot be taken. The window tests put a file on disk, load it
 * through the form or a button click, then read back the memo, the recorded boxes or the change
 * signals. Where nothing may change, the memo text, items, fields or a signal spy are captured
 * after the setup and before the load under test. One test leaves the window out and calls the
 * decoder directly.
 */
#include "tests/app/WindowFixture.h"

#include "app/shared/TextLoading.h"
#include "model/ItemList.h"
#include "textfile/MemoText.h"
#include "textfile/TextFile.h"

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringDecoder>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

TEST_F(TWindowTest, LoadsEachEncodingAndLineEnd) {
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Shown; // UTF-8, lines joined by "\n"
    };
    // The two UTF-16 cases give their length because the bytes contain NULs, at which a QByteArray
    // made from the bare literal would stop: 14 bytes are the mark and six units, 12 are the mark
    // and five. In "mixed ends" each CR LF counts as one end and each lone CR or LF as another, so
    // "a\r\n\rb\n\r\nc" gives two ends after a and two after b.
    const Case cases[] = {
        {"utf-8 mark", QByteArray("\xEF\xBB\xBFP\xC5\x99\xC3\xADklad\r\ndruh\xC3\xBD"), "Příklad\ndruhý"},
        {"utf-16 le mark", QByteArray("\xFF\xFEP\0\x59\x01\xED\0\r\0\n\0x\0", 14), "Pří\nx"},
        {"utf-16 be mark", QByteArray("\xFE\xFF\0P\x01\x59\0\xED\0\n\0x", 12), "Pří\nx"},
        {"utf-8 without mark", QByteArray("\xC5\xBEluou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"), "žluoučký kůň"},
        {"windows-1250", QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Du\xE8k\xFD k\xF9\xF2"), "Příliš žluťučký kůň"},
        {"lf only", QByteArray("a\nb\n\nc"), "a\nb\n\nc"},
        {"cr only", QByteArray("a\rb\r\rc"), "a\nb\n\nc"},
        {"cr lf", QByteArray("a\r\nb\r\n"), "a\nb\n"},
        {"mixed ends", QByteArray("a\r\n\rb\n\r\nc"), "a\n\nb\n\nc"},
        {"tabs stay", QByteArray("1.\t2,5\t\t7"), "1.\t2,5\t\t7"},
        {"no-break space", QByteArray("v\xC2\xA0lese"), "v\u00A0lese"},
        {"empty", QByteArray(), ""},
    };
    // Each case overwrites the same file and loads over the text of the case before it, so
    // "empty", coming last, also shows that an empty file clears the memo.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(QStringLiteral("t.txt"), c.Bytes);
        Form().LoadText(QStringLiteral("t.txt"));
        EXPECT_EQ(MemoTextOf(Form()), QString::fromUtf8(c.Shown));
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TWindowTest, IdenticalTextLeavesTheMemoUntouched) {
    WriteFile(QStringLiteral("t.txt"), "první\r\ndruhá");
    Form().LoadText(QStringLiteral("t.txt"));
    // Attached after the first load, so that load is not counted. The count is cumulative: 0 after
    // the equal text, then 1, so new text must arrive as a single change.
    QSignalSpy changes(Form().Controls().Memo1, &QPlainTextEdit::textChanged);
    WriteFile(QStringLiteral("t.txt"), "první\ndruhá"); // the same text with other line ends
    Form().LoadText(QStringLiteral("t.txt"));
    EXPECT_EQ(changes.count(), 0);
    WriteFile(QStringLiteral("t.txt"), "jiná");
    Form().LoadText(QStringLiteral("t.txt"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(TWindowTest, FilesAreLookedUpInTheCurrentFolderWhenLoaded) {
    // The window has to exist before the folder changes; otherwise a path fixed when it was
    // created would pass the test too.
    Form();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // A relative name, so the file lands in the folder just made current.
    QFile file(QStringLiteral("uvod.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jinde");
    // Closing flushes the buffered bytes, which the load below has to find on disk.
    file.close();
    Form().LoadIntro();
    EXPECT_EQ(MemoTextOf(Form()), QStringLiteral("jinde"));
}

TEST_F(TWindowTest, MissingFileNamesItsPathAndReasonAndKeepsTheMemo) {
    const QString before = MemoTextOf(Form());
    // Caught by hand because the text of the exception is checked, not just its type.
    try {
        Form().LoadText(QStringLiteral("G.txt.chybi"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The exception's text is read as UTF-8, while strerror answers in the locale's encoding,
        // so the two are converted differently before they are compared.
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(Path(QStringLiteral("G.txt.chybi")))) << e.what();
        EXPECT_TRUE(message.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT)))) << e.what();
    }
    EXPECT_EQ(MemoTextOf(Form()), before);
}

TEST_F(TWindowTest, UnreadableFileIsReported) {
    // A folder opens but cannot be read as a file.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("slozka.txt")));
    // Called directly, the failure reaches the caller as an exception; a failure met after the
    // click on Button2 is expected as an error box further down.
    EXPECT_THROW(Form().LoadText(QStringLiteral("slozka.txt")), std::runtime_error);
}

// The code page's own table agrees with Qt's decoder byte for byte, the undefined bytes included.
TEST(DecodeTextBytes, Windows1250MatchesQt) {
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        // A lone high byte is never valid UTF-8, so the code page decodes it.
        const char bytes[] = {static_cast<char>(byte)};
        // A new decoder for each byte, so no state carries over from the byte before.
        QStringDecoder qt("windows-1250");
        ASSERT_TRUE(qt.isValid());
        const QString expected = qt(QByteArrayView(bytes, 1));
        const std::u16string text = DecodeTextBytes(std::string_view(bytes, 1));
        EXPECT_EQ(QString::fromStdU16String(text), expected);
    }
}

// Each of these once hung the program or swamped the memo. Each now ends the fit at the
// introduction with the box naming the file and the reason; the items, the fields and the memo
// stay as they were.
TEST_F(TWindowTest, HostileIntroductionIsReportedAndChangesNothing) {
    struct Case {
        const char* Name;
        // Creates the case's obstacle at the given path. It returns void, as the ASSERT macros
        // inside require; one that fails ends just the lambda, not the test.
        std::function<void(const QString&)> Make;
        const char* Reason;
    };
    const Case cases[] = {
        {"fifo", [](const QString& P) { ASSERT_EQ(::mkfifo(QFile::encodeName(P).constData(), 0600), 0); },
         "Je to pojmenovaná roura, ne obyčejný soubor"},
        {"device", [](const QString& P) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), P)); },
         "Je to zařízení, ne obyčejný soubor"},
        {"folder", [](const QString& P) { ASSERT_TRUE(QDir().mkdir(P)); },
         "Je to složka, ne obyčejný soubor"},
        {"sparse gigabyte",
         [](const QString& P) {
             QFile file(P);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // Sets the length to 1,073,741,824 bytes without writing any data, far over the 4 MiB
             // (4,194,304 bytes) the reason names.
             ASSERT_TRUE(file.resize(qint64{1} << 30));
         },
         "Je větší než 4 MiB"},
        {"over-long line",
         [](const QString& P) {
             QFile file(P);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // One character over the limit, and on the second line, so a check of the first line
             // alone would miss it. The QFile closes as the lambda returns, so the bytes are
             // written before the click.
             file.write("Úvod\r\n" + QByteArray(MaxMemoLineLength + 1, 'x') + "\r\n");
         },
         "Má řádek delší než 10 000 znaků"},
    };
    TForm1& form = Form();
    form.Button1Click();
    form.Controls().Edit10->setText(QStringLiteral("2"));
    form.Controls().Edit2->setText(QStringLiteral("3"));
    form.Button2Click();
    form.Button1Click();
    // Compared after each case, so no case may leave a change behind for the next. Items are
    // numbered from 1, and the first is the one saved above.
    const TItemList items = ItemList;
    const QString memo = MemoTextOf(form);
    const QStringList fields = {form.Controls().Edit1->text(), form.Controls().Edit10->text(),
                                form.Controls().Edit2->text(), form.Controls().Edit3->text(),
                                form.Controls().Edit6->text(), form.Controls().Edit7->text()};
    const QString intro = Path(QStringLiteral("uvod.txt"));
    // The path must be free: mkfifo, link and mkdir all fail on a name that exists.
    ASSERT_TRUE(QFile::remove(intro));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each case, so the size of 1 below means exactly one box for this click.
        Dialogs.Boxes.clear();
        c.Make(intro);
        form.Controls().Button2->click();
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
        EXPECT_EQ(Dialogs.Boxes[0].Text,
                  QStringLiteral("Soubor \"%1\" nelze otevřít. %2.").arg(intro, QString::fromUtf8(c.Reason)));
        EXPECT_EQ(ItemList.Count, items.Count);
        EXPECT_EQ(ItemList.Current, items.Current);
        EXPECT_EQ(ItemList.X[1], items.X[1]);
        EXPECT_EQ(ItemList.Y[1], items.Y[1]);
        EXPECT_EQ(MemoTextOf(form), memo);
        EXPECT_EQ(QStringList({form.Controls().Edit1->text(), form.Controls().Edit10->text(),
                               form.Controls().Edit2->text(), form.Controls().Edit3->text(),
                               form.Controls().Edit6->text(), form.Controls().Edit7->text()}),
                  fields);
        ::unlink(QFile::encodeName(intro).constData());
        // The unlink above removes the pipe, the link itself (not the device it points to) and the
        // plain files, but not a folder, which is left to rmdir. For each case one of the two
        // calls has nothing to do.
        QDir().rmdir(intro);
    }
}

TEST_F(TWindowTest, LongestLineTheMemoTakes) {
    WriteFile(QStringLiteral("t.txt"),
              QByteArray(MaxMemoLineLength, 'x') + "\r\n" + QByteArray(MaxMemoLineLength, 'y'));
    Form().LoadText(QStringLiteral("t.txt"));
    // Both lines are exactly at the limit and must come through whole, with the CR LF between them
    // counted as one character.
    EXPECT_EQ(MemoTextOf(Form()).size(), 2 * qsizetype{MaxMemoLineLength} + 1);
}

// The memo hands back every UTF-16 code unit as InMemoTerms says, each one between two letters:
// so the comparison of a file with the memo holds for any text.
TEST_F(TWindowTest, MemoHandsBackEachCodeUnitAsInMemoTerms) {
    std::u16string text;
    // A char16_t counter would wrap at 0xFFFF and never end the loop.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // The letter keeps neighbours apart: surrogates stay unpaired, and no CR meets an LF to
        // become a single line end.
        text += u'a';
        text += static_cast<char16_t>(unit);
    }
    // Adds a proper surrogate pair, which the loop never forms. The whole text is 2 × 65,536 + 3 =
    // 131,075 code units.
    text += u"\U0001F600b";
    Form().Controls().Memo1->setPlainText(QString::fromStdU16String(WithNewlineEnds(text)));
    const std::u16string returned = MemoText(*Form().Controls().Memo1).toStdU16String();
    const std::u16string expected = InMemoTerms(text);
    // Equal sizes come first, since the loop indexes both strings by the length of one.
    ASSERT_EQ(returned.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int{returned[i]}, int{expected[i]}) << "at " << i;
}

// A file holding characters that the memo hands back otherwise, loaded again unchanged, leaves
// the memo untouched and its scroll position where the reader left it; the characters shown are
// the file's own.
TEST_F(TWindowTest, UnchangedFileNeverTouchesTheMemo) {
    struct Case {
        const char* Name;
        // A view made from a literal ends at its first NUL, so the "nul" case passes its length of
        // 1.
        QByteArrayView Character; // UTF-8
    };
    const Case cases[] = {
        {"paragraph separator", "\u2029"}, {"line separator", "\u2028"},     {"frame start", "\uFDD0"},
        {"frame end", "\uFDD1"},           {"no-break space", "\u00A0"},     {"byte-order mark", "\uFEFF"},
        {"replacement", "\uFFFD"},         {"nul", QByteArrayView("\0", 1)},
    };
    ShowActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // 200 numbered lines make the memo scrollable; the character under test sits inside a word
        // on the last line.
        QByteArray bytes;
        for (int i = 0; i < 200; ++i)
            bytes += "Řádek " + QByteArray::number(i) + "\r\n";
        bytes += QByteArray("v") + c.Character.toByteArray() + "lese";
        WriteFile(QStringLiteral("uvod.txt"), bytes);
        Form().LoadIntro();
        QScrollBar* scroll = Form().Controls().Memo1->verticalScrollBar();
        // setValue clamps to the range, so with a shorter range the position could never be 50.
        ASSERT_GT(scroll->maximum(), 50);
        scroll->setValue(50);
        // Attached once the text is loaded and scrolled, so it counts just what the click causes.
        QSignalSpy changes(Form().Controls().Memo1, &QPlainTextEdit::textChanged);
        Form().Controls().Button1->click();
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(scroll->value(), 50);
        EXPECT_TRUE(Dialogs.Boxes.empty());
        // toPlainText turns a no-break space into an ordinary one, so only the raw text shows that
        // the document kept the file's character.
        if (std::strcmp(c.Name, "no-break space") == 0) {
            EXPECT_TRUE(Form().Controls().Memo1->document()->toRawText().contains(QChar(0x00A0)));
        }
    }
}
