/*
 * Gives each window test a fresh world: SetUp() copies the texts into a temporary folder, makes it
 * the working directory and starts a timer that fails the test if a real modal window opens. The
 * application itself is created once and shared by the tests. Window and document are built
 * lazily, and Form() obtains the document first, so a test can still prepare the folder before the
 * window is made. The helpers below then act through these two accessors or on that folder.
 */
#include "tests/app/WindowFixture.h"

#include "model/NumberEntry.h"

#include <QAction>

#include "app/chartwindow/ChartWindow.h"
#include "app/shared/ProgramState.h"
#include "app/shared/Startup.h"
#include "app/shared/TextLoading.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

// The application outlives every test and is deleted after the last one, as main() would do;
// fonts registered with it are only released then.
class TApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override { delete QApplication::instance(); }
};

// The initializer runs during static initialization, before RUN_ALL_TESTS() can start; GoogleTest
// takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const ApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

} // namespace

void TWindowTest::SetUpTestSuite() {
    // Qt allows one application object at a time, and GoogleTest calls this again for another
    // suite derived from the fixture.
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, which is longer than this
    // function, hence the statics.
    static int argc = 1;
    static char name[] = "regrese";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    // Settings go to a test location, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    PrepareApplication(*app);
}

void TWindowTest::SetUp() {
    ResetProgramState(0);

    Folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(Folder->isValid());
    const QDir texts(QStringLiteral(REGRESE_TEXTS_DIR));
    for (const QString& name : texts.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(texts.filePath(name), Folder->filePath(name))) << name.toStdString();
    // Each test's settings (the folder used last) in its own folder, apart from tests beside it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       Folder->filePath(QStringLiteral(".config")));
    PreviousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder->path()));

    ModalWatch.setInterval(100);
    // A modal box's own event loop still delivers this timeout, so the box is closed from inside
    // and the test can go on after the failure.
    QObject::connect(&ModalWatch, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "unexpected modal window: " << box->windowTitle().toStdString();
            box->close();
        }
    });
    ModalWatch.start();
}

void TWindowTest::TearDown() {
    // The window goes before the document it was built on, and the working directory is restored
    // before the folder is deleted, since Windows refuses to remove a process's current directory.
    ModalWatch.stop();
    Window.reset();
    Data.reset();
    QDir::setCurrent(PreviousFolder);
    Folder.reset();
}

void TWindowTest::AllowRealDialogs() {
    ModalWatch.stop();
}

TForm1& TWindowTest::Form() {
    if (!Window)
        Window = std::make_unique<TForm1>(Document(), Dialogs);
    return *Window;
}

TDocument& TWindowTest::Document() {
    if (!Data)
        Data = std::make_unique<TDocument>();
    return *Data;
}

void TWindowTest::ShowActive() {
    Form().show();
    Form().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
}

TChartWindow& TWindowTest::OpenChart() {
    ShowActive();
    QTest::keyClick(&Form(), Qt::Key_G, Qt::ControlModifier);
    auto* window = Form().findChild<TChartWindow*>();
    EXPECT_NE(window, nullptr);
    window->resize(900, 640);
    QCoreApplication::processEvents();
    return *window;
}

QAction* TWindowTest::Entry(const QString& Caption) {
    for (QAction* action : Form().actions())
        if (action->text() == Caption || action->text().startsWith(Caption + QStringLiteral(": ")))
            return action;
    return nullptr;
}

void TWindowTest::SaveItemAt(std::int32_t Index, const QString& X, const QString& Y) {
    const char16_t sep = Document().DecimalSeparator;
    Document().SaveItem(Index, ParseNumber(X.toStdU16String(), sep).Value,
                        ParseNumber(Y.toStdU16String(), sep).Value);
}

QString TWindowTest::Path(const QString& Name) const {
    return QDir(Folder->path()).absoluteFilePath(Name);
}

QString TWindowTest::ShownPath(const QString& Name) const {
    return QDir::toNativeSeparators(Path(Name));
}

void TWindowTest::WriteFile(const QString& Name, const QByteArray& Bytes) const {
    QFile file(Path(Name));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(Bytes), Bytes.size());
}

QString MemoTextOf(const TForm1& Form) {
    return MemoText(*Form.Controls().Memo1);
}
