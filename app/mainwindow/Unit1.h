#pragma once
// The main window of regrese.
//
// Layers, each using only the ones before it: model (the item list, number entry) → regression
// (ComputeFit into FitResult) → stats → document (the program's data, observed by every window)
// → chart (DrawChart onto Image1's surface) → the windows: this one, the class chart, the
// statistics and the table.
// The road of one event: Qt delivers a click to a control, the connection made in Unit1.cpp runs
// the named handler inside Guarded() and inside a step of the document, the handler reads its
// fields, calls the model and the fit, writes the fields back and asks the chart to draw; at the
// step's end the document tells the other windows what changed. Anything the handler throws ends
// up in the error box and the event loop goes on. A change made in another window reaches this
// one as the document's signals, which it shows as its own command of that name would.
//
// The controls come from Unit1.ui: the window inherits the form's generated class privately;
// Controls() lets tests and the accessibility checks read them, no other window. Handlers of the
// item commands and the commentary panel live in Unit1Commands.cpp, those of the attention
// effects in Unit1Effects.cpp, items in and out in Unit1Data.cpp, undo and closing in
// Unit1History.cpp.

#include "app/mainwindow/Banner.h"
#include "app/mainwindow/Buttons.h"
#include "app/mainwindow/ImageControl.h"
#include "app/shared/Dialogs.h"
#include "app/shared/Hints.h"
#include "document/Document.h"
#include "ui_Unit1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <QWidget>
#include <memory>

class QAction;
class QPainter;
class QSessionManager;
class TLayoutScroller;

class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

public:
    TForm1(TDocument& Data, IDialogs& DialogSink, QWidget* Parent = nullptr);
    ~TForm1() override;

    // The controls as the layout (Unit1.ui) made them, each under its own name: Edit1 "k z N",
    // Edit10 and Edit2 the current item's X and Y, Edit3, Edit6 and Edit7 a, b and R²,
    // Button1 to Button3 add, save and remove, BitBtn1 and BitBtn2 up and down, Button4 the
    // listing, Button6 the theory, CheckBox1 through the origin, CheckBox2 the fragments, Image1
    // the chart, Image2 the illustration, Image3 the theory picture, Memo1 the commentary.
    const Ui::TForm1& Controls() const { return *this; }
    // The timers, which a layout cannot hold: the save blink's fast (100 ms) and slow (500 ms)
    // cadences, and the credits banner, one character each 100 ms.
    QTimer* const Timer1;
    QTimer* const Timer2;
    QTimer* const Timer3;
    // Unsaved items go to the recovery file at most 30 s after a change, so that an end nothing
    // can catch (SIGKILL, a power cut) loses no more; single-shot, started by a change.
    QTimer* const RecoveryTimer;
    // This run's recovery file; tests point it elsewhere.
    QString RecoveryFile;

    void FormCreate();
    void Button1Click();
    void Button3Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void Button4Click();
    void Timer1Timer();
    void Timer2Timer();
    void Edit2Change();
    void CheckBox1Click();
    void Image1Click();
    void Image2Click();
    void Button6Click();
    void Timer3Timer();
    void RecoveryTimerTimer();

    // The steps the item commands share: the current item into its three fields; the fit, its
    // three fields, the chart and the introduction; the command's fragment when it is asked for.
    void ShowCurrentItem();
    void RefreshFit();
    void RedrawChart();
    void ShowFragment(const QString& FileName);

    // Items in and out: the data file, the clipboard, the chart as a picture (Unit1Data.cpp).
    void OpenItemsClick();
    void SaveItemsClick();
    void SaveItemsAsClick();
    // "Příklady dat…": the example data sets with their stories.
    void ExamplesClick();
    void PasteItemsClick();
    void CopyItemsClick();
    void SaveChartClick();
    void CopyChartClick();
    // The file's items replace the list; with Ask, a list that is not empty is given up only
    // when the user agrees. A file that cannot be read changes nothing.
    void OpenItemsFile(const QString& Path, bool Ask);
    // The same for a name by its bytes as the system has them, which need not be UTF-8.
    void OpenLocalItemsFile(const std::string& Path, bool Ask);

    // Undo and redo, emptying the list, the side windows, and the question before unsaved items
    // are lost (Unit1History.cpp).
    void UndoClick();
    void RedoClick();
    void RemoveAllClick();
    void ItemTableClick();
    void StatisticsClick();
    void ChartWindowClick();
    // Whether the window may close, asking first when items would be lost.
    bool MayClose();
    // Items that could not be asked about at a session's end, kept for the next start.
    void SaveRecovery(const QString& Path);
    void OfferRecovery(const QString& Path);
    // This run's file has the process's number in its name, so that two instances keep each their
    // own; the next start offers every one whose instance has ended.
    static QString RecoveryPath();
    static QString RecoveryFolder();
    void OfferRecoveries(const QString& Folder);
    // The unsaved items into RecoveryFile, whatever ends the program; none there when nothing
    // would be lost. Throws ETextFileError when the file cannot be written.
    void KeepUnsavedItems();

    // Draws the next character of the credits banner.
    void BannerStep();
    // What the banner has drawn, painted again by every repaint of the window.
    const TBannerLine& BannerLine() const { return Banner; }
    // Whether the save blink shows Button2 as disabled; it takes clicks all the same.
    bool SaveDimmed() const { return Button2Dimmed; }
    THints& WindowHints() { return Hints; }

    // Loads "uvod.txt" into the memo.
    void LoadIntro();
    // The one way a text file gets into the memo; throws when it cannot be read.
    void LoadText(const QString& FileName);

    // Image1's drawing surface, 342 × 184, white from start-up until the first chart.
    QImage& ChartSurface() { return Image1->Surface(); }

    // The user's decimal separator, read once at start into the document; tests may set it.
    char16_t& DecimalSeparator;
    IDialogs& Dialogs;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

    // Draws the credits banner onto the window's own surface; called from paintEvent.
    void PaintBanner(QPainter& Painter);

private:
    // A handler that may change the items runs as one step of the document, named when it can
    // be undone; at its end the other windows learn what it changed.
    template <typename Sender, typename Signal>
    void Connect(Sender* From, Signal Event, void (TForm1::*Run)()) {
        connect(From, Event, this, [this, Run] { Guarded(Dialogs, [this, Run] { (this->*Run)(); }); });
    }
    template <typename Sender, typename Signal>
    void ConnectStep(Sender* From, Signal Event, const QString& Name, TItemCommand Command,
                     void (TForm1::*Run)()) {
        connect(From, Event, this, [this, Name, Command, Run] {
            Guarded(Dialogs, [this, &Name, Command, Run] {
                const TDocumentStep step(Document, Name, Command, this);
                (this->*Run)();
            });
        });
    }
    void ApplyFonts();
    void SetPictures();
    void ConnectHandlers();
    void SetOuterSize(int Width, int Height);
    void SetHints();
    void CreateDataActions();
    void CreateWindowActions();
    void NamePictures();
    void CommitData(QSessionManager& Manager);
    // The menu entries of undo and redo name the step they would take.
    void UpdateHistoryActions();

    // What another window changed, shown as this window's command of that name shows it.
    void FollowDocument();
    void ShowDocumentFit();
    void ShowCommandEnd(TItemCommand Command);
    void PaintChart();

    TDocument& Document;
    THints Hints;
    TBannerLine Banner;
    bool Button2Dimmed = false;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    TEnterClicks EnterClicks;
    TButtonDimmer Dimmer;
    // Outer size asked for before the window manager's frame was known.
    QSize PendingOuterSize;
    TLayoutScroller* Scroller = nullptr;
    bool FirstShown = false;
    // Whether RecoveryFile is this run's: only that one goes with a clean save or close.
    bool WroteRecovery = false;
    // Held while this run's file exists: another instance does not offer it meanwhile.
    std::unique_ptr<QLockFile> RecoveryLock;
    // A recovery file that cannot be written is said once a run.
    bool RecoveryFailureShown = false;
    void DropRecovery();
};
