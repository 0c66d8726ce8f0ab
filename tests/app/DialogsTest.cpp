#include "tests/app/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct TSeenBox {
    Qt::TextFormat Format = Qt::AutoText;
    Qt::TextFormat LabelFormat = Qt::AutoText;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// Runs Show, which opens real message boxes, and notes what each box shows before closing it. The
// test stops the fixture's watch of unexpected boxes first, or a slow machine lets it close them.
std::vector<TSeenBox> SeenBoxes(const std::function<void()>& Show) {
    std::vector<TSeenBox> seen;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen.push_back(
            {box->textFormat(), label ? label->textFormat() : Qt::AutoText, box->text(), box->icon()});
        box->done(QMessageBox::Ok);
    });
    watch.start();
    Show();
    return seen;
}

const QString Markup = QStringLiteral("<b>BOLD</b> &amp; <img src=x.png> <a href=\"x\">odkaz</a>");

} // namespace

// Both boxes show their text as it is, however much it looks like markup.
TEST_F(TWindowTest, MessageBoxesShowPlainText) {
    AllowRealDialogs();
    TMessageBoxDialogs boxes;
    const std::vector<TSeenBox> seen = SeenBoxes([&] {
        boxes.ShowMessage(Markup);
        boxes.ShowError(Markup);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen[1].Icon, QMessageBox::Critical);
    for (const TSeenBox& box : seen) {
        EXPECT_EQ(box.Format, Qt::PlainText);
        EXPECT_EQ(box.LabelFormat, Qt::PlainText);
        EXPECT_EQ(box.Text, Markup);
    }
}

// Started in a folder named with markup and without its introduction, the window reports the
// file by its literal path.
TEST_F(TWindowTest, StartUpBoxNamesAMarkupFolderLiterally) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' names cannot hold < and >";
#endif
    // The slashes of the closing tags make it a few folders deep, as on a real disk.
    ASSERT_TRUE(QDir().mkpath(Markup));
    ASSERT_TRUE(QDir::setCurrent(Path(Markup)));
    AllowRealDialogs();
    TMessageBoxDialogs boxes;
    std::unique_ptr<TForm1> window;
    const std::vector<TSeenBox> seen =
        SeenBoxes([&] { window = std::make_unique<TForm1>(Document(), boxes); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].LabelFormat, Qt::PlainText);
    EXPECT_TRUE(
        seen[0].Text.startsWith(QStringLiteral("Soubor \"%1/uvod.txt\" nelze otevřít. ").arg(Path(Markup))))
        << seen[0].Text.toStdString();
}

// The offer of a run's unsaved items: Enter restores them, only a click on "Zahodit" gives them
// up; Escape and closing the box leave them for later.
TEST_F(TWindowTest, RecoveryQuestionGivesTheItemsUpOnlyOnZahodit) {
    struct Case {
        const char* Action;
        TRecoveryAnswer Answer;
    } cases[] = {{"Enter", TRecoveryAnswer::Restore},
                 {"Zahodit", TRecoveryAnswer::Discard},
                 {"Escape", TRecoveryAnswer::Later},
                 {"close", TRecoveryAnswer::Later}};
    // The box is this test's to answer: the fixture's watch must not close it first on a slow
    // machine.
    AllowRealDialogs();
    TMessageBoxDialogs boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        QStringList captions;
        QString preferred;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !captions.isEmpty())
                return;
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            preferred = box->defaultButton() ? box->defaultButton()->text() : QString();
            const QString action = QString::fromLatin1(c.Action);
            if (action == QStringLiteral("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (action == QStringLiteral("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (action == QStringLiteral("close"))
                box->close();
            else
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == action)
                        b->click();
        });
        watch.start();
        EXPECT_EQ(boxes.AskRecovery(QStringLiteral("Obnovit položky z minula?")), c.Answer);
        captions.sort();
        EXPECT_EQ(captions, QStringList({QStringLiteral("Obnovit"), QStringLiteral("Později"),
                                         QStringLiteral("Zahodit")}));
        EXPECT_EQ(preferred, QStringLiteral("Obnovit"));
    }
}
