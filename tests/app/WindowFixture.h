#pragma once
// One window per test on Qt's offscreen platform: boxes are recorded instead of shown, the
// program's records start empty, and each test runs in its own copy of the texts folder.

#include "app/mainwindow/Unit1.h"
#include "app/shared/Dialogs.h"
#include "document/Document.h"

class TChartWindow;

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct TRecordedBox {
    enum { Message, Error, Question, SaveQuestion, RecoveryQuestion, OpenFile, SaveFile } Kind;
    QString Text; // a file dialog's caption
};

class TRecordingDialogs final : public IDialogs {
public:
    void ShowMessage(const QString& Text) override { Boxes.push_back({TRecordedBox::Message, Text}); }
    void ShowError(const QString& Text) override { Boxes.push_back({TRecordedBox::Error, Text}); }
    bool AskYesNo(const QString& Text) override {
        Boxes.push_back({TRecordedBox::Question, Text});
        return Answer;
    }
    TSaveAnswer AskSaveChanges(const QString& Text) override {
        Boxes.push_back({TRecordedBox::SaveQuestion, Text});
        return SaveAnswer;
    }
    TRecoveryAnswer AskRecovery(const QString& Text) override {
        Boxes.push_back({TRecordedBox::RecoveryQuestion, Text});
        return RecoveryAnswer;
    }
    QString OpenFileName(const QString& Caption, const QString&) override {
        Boxes.push_back({TRecordedBox::OpenFile, Caption});
        return FileName;
    }
    QString SaveFileName(const QString& Caption, const QString& DefaultName, const QString&,
                         const QString&) override {
        Boxes.push_back({TRecordedBox::SaveFile, Caption});
        OfferedName = DefaultName;
        return FileName;
    }
    std::vector<TRecordedBox> Boxes;
    bool Answer = true;                           // to every question
    TSaveAnswer SaveAnswer = TSaveAnswer::Cancel; // to every question about unsaved items
    TRecoveryAnswer RecoveryAnswer = TRecoveryAnswer::Later;
    QString FileName;    // from every file dialog; empty as when cancelled
    QString OfferedName; // what the last save dialog offered
};

class TWindowTest : public ::testing::Test {
public:
    // Item Index saved with these typed values, as "Uložit položku" saves the fields: through the
    // document, as the other windows save items.
    void SaveItemAt(std::int32_t Index, const QString& X, const QString& Y);

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The window, built on first use so that a test may prepare the folder first, and the document
    // it shows.
    TForm1& Form();
    TDocument& Document();
    // The main window's menu entry with this caption ("Zpět" also finds "Zpět: …"); null when
    // there is none.
    QAction* Entry(const QString& Caption);
    // The side window of this type, when it has been opened.
    template <typename TWindow> TWindow* SideWindow() {
        return Form().findChild<TWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Shows the window and waits until it is active, as after start-up.
    void ShowActive();
    // "Graf regrese" opened by Ctrl+G from the active window, 900 × 640.
    TChartWindow& OpenChart();
    // Path of a file in the test's working directory.
    QString Path(const QString& Name) const;
    // The same as the program's messages show it, the system's way: with backslashes on Windows.
    QString ShownPath(const QString& Name) const;
    void WriteFile(const QString& Name, const QByteArray& Bytes) const;
    // For a test that opens real dialogs and closes them itself: the watch below would race its
    // own timer, and win wherever the test is slow enough (under an emulator) to let it fire.
    void AllowRealDialogs();

    TRecordingDialogs Dialogs;

private:
    std::unique_ptr<QTemporaryDir> Folder;
    QString PreviousFolder;
    std::unique_ptr<TDocument> Data;
    std::unique_ptr<TForm1> Window;
    // Fails the test, rather than hanging it, when some box other than the recorder opens.
    QTimer ModalWatch;
};

// The texts of the memo as the memo holds them: lines joined by "\n".
QString MemoTextOf(const TForm1& Form);
