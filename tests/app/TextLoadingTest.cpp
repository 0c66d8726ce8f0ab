#include "tests/app/WindowFixture.h"

#include "app/TextLoading.h"

#include <QSignalSpy>

#include <cstring>
#include <stdexcept>

TEST_F(TWindowTest, LoadsEachEncodingAndLineEnd) {
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Shown; // UTF-8, lines joined by "\n"
    };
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
    QSignalSpy changes(Form().Memo1, &QPlainTextEdit::textChanged);
    WriteFile(QStringLiteral("t.txt"), "první\ndruhá"); // the same text with other line ends
    Form().LoadText(QStringLiteral("t.txt"));
    EXPECT_EQ(changes.count(), 0);
    WriteFile(QStringLiteral("t.txt"), "jiná");
    Form().LoadText(QStringLiteral("t.txt"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(TWindowTest, FilesAreLookedUpInTheCurrentFolderWhenLoaded) {
    Form();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    QFile file(QStringLiteral("uvod.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jinde");
    file.close();
    Form().LoadIntro();
    EXPECT_EQ(MemoTextOf(Form()), QStringLiteral("jinde"));
}

TEST_F(TWindowTest, MissingFileNamesItsPathAndReasonAndKeepsTheMemo) {
    const QString before = MemoTextOf(Form());
    try {
        Form().LoadText(QStringLiteral("G.txt.chybi"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(Path(QStringLiteral("G.txt.chybi")))) << e.what();
        EXPECT_TRUE(message.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT)))) << e.what();
    }
    EXPECT_EQ(MemoTextOf(Form()), before);
}

TEST_F(TWindowTest, UnreadableFileIsReported) {
    // A folder opens but cannot be read as a file.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("slozka.txt")));
    EXPECT_THROW(Form().LoadText(QStringLiteral("slozka.txt")), std::runtime_error);
}
