#pragma once
// The main window of regrese.
//
// Layers, each using only the ones before it: model (the item list, number entry) → regression
// (ComputeFit into FitResult) → chart (DrawChart onto Image1's surface) → app (this window).
// The road of one event: Qt delivers a click to a control, the connection made in Unit1.cpp runs
// the named handler inside Guarded(), the handler reads its fields, calls the model and the fit,
// writes the fields back and asks the chart to draw; anything it throws ends up in the error box
// and the event loop goes on.
//
// The controls come from Unit1.ui: the window inherits the form's generated class privately and
// makes each control public under its own name. Handlers of the item commands and the commentary
// panel live in Unit1Commands.cpp, those of the attention effects in Unit1Effects.cpp.

#include "app/Banner.h"
#include "app/Buttons.h"
#include "app/Dialogs.h"
#include "app/Hints.h"
#include "app/ImageControl.h"
#include "app/ItemHistory.h"
#include "ui_Unit1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class QAction;
class QPainter;
class QSessionManager;
class TItemTableWindow;
struct TDataItems;
class TStatisticsWindow;

class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(IDialogs& DialogSink, QWidget* Parent = nullptr);
    ~TForm1() override;

    // The controls, built by the layout (Unit1.ui); each line says the control's role.
    using Ui::TForm1::BitBtn1;   // "Nahoru": the item before
    using Ui::TForm1::BitBtn2;   // "Dolu": the item after
    using Ui::TForm1::Button1;   // "Přidat položku": add an item after the last
    using Ui::TForm1::Button2;   // "Uložit položku": store the typed X and Y into the current item
    using Ui::TForm1::Button3;   // "Odebrat položku": remove the current item
    using Ui::TForm1::Button4;   // "Zobrazit seznam položek": the listing into the memo
    using Ui::TForm1::Button5;   // hidden and disabled, never acts
    using Ui::TForm1::Button6;   // "Zobrazit teorii": the theory picture in the memo's place
    using Ui::TForm1::CheckBox1; // "Průchod nulou": the line through the origin
    using Ui::TForm1::CheckBox2; // "Zobrazit fragment programu": each command's fragment
    using Ui::TForm1::Edit1;     // "k z N": the current item's position and the number of items
    using Ui::TForm1::Edit10;    // X of the current item, typed or shown
    using Ui::TForm1::Edit2;     // Y of the current item, typed or shown
    using Ui::TForm1::Edit3;     // a: the slope of the last fit
    using Ui::TForm1::Edit4;     // hidden, never read or written
    using Ui::TForm1::Edit5;     // hidden, never read or written
    using Ui::TForm1::Edit6;     // b: the intercept of the last fit
    using Ui::TForm1::Edit7;     // R²: the coefficient of determination of the last fit
    using Ui::TForm1::Edit8;     // hidden, never read or written
    using Ui::TForm1::Edit9;     // hidden, never read or written
    using Ui::TForm1::Image1;    // the scatter chart with the fitted line, 342 × 184
    using Ui::TForm1::Image2;    // the small illustration of a regression line
    using Ui::TForm1::Image3;    // the theory picture, laid under the memo
    using Ui::TForm1::Label1;    // caption of Edit1
    using Ui::TForm1::Label10;   // caption of Edit7 (R², with Label8's raised 2)
    using Ui::TForm1::Label13;   // heading of the pictures
    using Ui::TForm1::Label14;   // caption of Edit2 (Y)
    using Ui::TForm1::Label2;    // caption of Edit10 (X)
    using Ui::TForm1::Label3;    // heading of the stepping arrows
    using Ui::TForm1::Label4;    // heading of the item commands
    using Ui::TForm1::Label5;    // heading of the fit's results
    using Ui::TForm1::Label6;    // the heading "Lineární regrese"
    using Ui::TForm1::Label7;    // caption of Edit3 (a)
    using Ui::TForm1::Label8;    // the raised "2" of R² over Label10
    using Ui::TForm1::Label9;    // caption of Edit6 (b)
    using Ui::TForm1::Memo1;     // the commentary: introduction, fragments, listing of the items
    // The timers, which a layout cannot hold, made by the constructor.
    QTimer* Timer1; // the save blink's fast cadence, 100 ms
    QTimer* Timer2; // the save blink's slow cadence, 500 ms
    QTimer* Timer3; // the credits banner, one character each 100 ms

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

    // The steps the item commands share: the current item into its three fields; the fit, its
    // three fields, the chart and the introduction; the command's fragment when it is asked for.
    void ShowCurrentItem();
    void RefreshFit();
    void RedrawChart();
    void ShowFragment(const QString& FileName);

    // Writes item Index (1-based) from two typed texts exactly as "Uložit položku" would after the
    // user had stepped to that item and typed them: the other windows edit items through this.
    void SaveItemAt(std::int32_t Index, const QString& XText, const QString& YText);

    // Items in and out: the data file, the clipboard, the chart as a picture (Unit1Data.cpp).
    // Each runs guarded, as the other commands do.
    QAction* OpenItemsAction;
    QAction* SaveItemsAction;
    QAction* PasteItemsAction;
    QAction* CopyItemsAction;
    QAction* SaveChartAction;
    QAction* CopyChartAction;
    void OpenItemsClick();
    void SaveItemsClick();
    void PasteItemsClick();
    void CopyItemsClick();
    void SaveChartClick();
    void CopyChartClick();
    // The file's items replace the list; with Ask, a list that is not empty is given up only
    // when the user agrees. A file that cannot be read changes nothing.
    void OpenItemsFile(const QString& Path, bool Ask);
    // The same for a name by its bytes as the system has them, which need not be UTF-8.
    void OpenLocalItemsFile(const std::string& Path, bool Ask);
    // The column names of the last data file opened, when it had a header; the class chart's axes.
    QString ItemTitleX;
    QString ItemTitleY;

    // Undo and redo of the item list, emptying it, the table of items and the question before
    // unsaved items are lost (Unit1History.cpp). Every change of the items is one step.
    TItemHistory History;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* RemoveAllAction;
    QAction* ItemTableAction;
    TItemTableWindow* ItemTable = nullptr;
    void UndoClick();
    void RedoClick();
    void RemoveAllClick();
    void ItemTableClick();
    // The history's entries name the step they would undo or redo.
    void UpdateHistoryActions();
    // Whether the window may close, asking first when items would be lost.
    bool MayClose();
    // Items that could not be asked about at a session's end, kept for the next start.
    void SaveRecovery(const QString& Path);
    void OfferRecovery(const QString& Path);
    static QString RecoveryPath();

    // Whether the save blink shows Button2 as disabled; it takes clicks all the same.
    bool Button2Dimmed = false;

    // Draws the next character of the credits banner.
    void BannerStep();
    // What the banner has drawn, painted again by every repaint of the window.
    TBannerLine Banner;

    // Loads "uvod.txt" into the memo.
    void LoadIntro();
    // The one way a text file gets into the memo; throws when it cannot be read.
    void LoadText(const QString& FileName);

    // Image1's drawing surface, 342 × 184, white from start-up until the first chart.
    QImage& ChartSurface() { return Image1->Surface(); }

    // The user's decimal separator, read once at start; tests may set it.
    char16_t DecimalSeparator;

    IDialogs& Dialogs;
    THints Hints;

    // The confidence level of the statistics and of the chart's bands (0.90, 0.95 or 0.99); the
    // statistics window sets it and says so by StatisticsLevelChanged.
    double StatisticsLevel = 0.95;
    // "Statistika regrese…" (Ctrl+T) opens the statistics window, built on first use
    // (StatisticsActions.cpp).
    QAction* StatisticsAction = nullptr;
    TStatisticsWindow* StatisticsWindow = nullptr;
    void StatisticsClick();

signals:
    // The main chart shows the list and FitResult anew: after every successful fit and after the
    // last item went. The windows beside the main one follow this; a fit fault does not emit it.
    // A change of the current item alone shows in Edit1's text ("k z N").
    void ChartDrawn();
    void StatisticsLevelChanged();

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
    template <typename Sender, typename Signal>
    void Connect(Sender* From, Signal Event, void (TForm1::*Run)()) {
        connect(From, Event, this, [this, Run] { Guarded(Dialogs, [this, Run] { (this->*Run)(); }); });
    }
    template <typename Sender, typename Signal>
    void ConnectStep(Sender* From, Signal Event, const QString& Name, void (TForm1::*Run)()) {
        connect(From, Event, this, [this, Name, Run] {
            Guarded(Dialogs, [this, &Name, Run] {
                const TItemStep step(*this, Name);
                (this->*Run)();
            });
        });
    }
    void CreateHistoryActions();
    void CommitData(QSessionManager& Manager);
    void ApplyFonts();
    void SetPictures();
    void ConnectHandlers();
    void SetOuterSize(int Width, int Height);
    void SetHints();
    void CreateDataActions();
    void NamePictures();
    void CreateStatisticsActions();
    // After the list has been replaced or extended: the fields, the fit, the chart and the
    // introduction, as after an Add.
    void ShowChangedList();
    friend class TItemStep;
    friend class TItemTableWindow;

    TEnterClicks EnterClicks;
    TButtonDimmer Dimmer;
    // Outer size asked for before the window manager's frame was known.
    QSize PendingOuterSize;
    bool FirstShown = false;
};
