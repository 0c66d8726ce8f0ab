#pragma once
// The program's data as one object that every window observes: the item list and the fit
// (ItemList and FitResult, the program's records, which the main window's handlers use by these
// names), the current item, "through the origin", the statistics level, the undo history, the
// file the items came from and whether they are saved.
//
// A window changes the data only through the operations here, or, for the main window's own item
// commands, which change ItemList themselves, inside a TDocumentStep. Either way the document then
// says what changed, one signal of each kind a change causes: ItemsChanged, CurrentChanged,
// FitChanged, ModeChanged, FileChanged and HistoryChanged, and at the end a command's
// CommandDone. An operation runs the steps of the main window's command of the same name in the
// same order, so its observers write what that command writes: the items first, then the fit,
// done once, and at the end the command itself.
//
// The road of one change, a point dragged in the class chart: the chart window calls SaveItem;
// the document opens an undo step, stores X and Y, says ItemsChanged and CurrentChanged (the main
// window shows the item's fields, the table its row), fits once, says FitChanged (a, b and R², the
// main chart, the chart window, the table's ŷ, the statistics window), closes the step
// (HistoryChanged) and says CommandDone(Save) (the main window shows its fragment).

#include "document/ItemHistory.h"
#include "model/ItemList.h"
#include "regression/Fit.h"
#include "stats/ModelFit.h"
#include "stats/Statistics.h"
#include "stats/StatisticsTable.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TDataItems;

// The commands a change comes from, for observers that follow a command's end (the main window's
// fragments).
// Move: the current item alone, as the arrows move it.
enum class TItemCommand { Add, Save, Remove, RemoveAll, Open, Paste, EditCells, Undo, Redo, Move };

class TDocument final : public QObject {
    Q_OBJECT

public:
    explicit TDocument(QObject* Parent = nullptr);
    ~TDocument() override;

    const TItemList& Items() const { return ItemList; }
    const TFitResult& Fit() const { return FitResult; }
    // Whether FitResult is the fit of the items as they are now: false while the list is empty,
    // after a fault of the fit, and after a save whose other value was refused.
    bool HasFit() const { return Fitted; }
    bool ThroughOrigin() const { return Origin; }
    // The confidence level of the statistics and of the chart's bands: 0.90, 0.95 or 0.99.
    double Level() const { return StatisticsLevel; }
    // How many significant digits the side windows show (MinStatisticsDigits … MaxStatisticsDigits); the main
    // window always shows 15.
    int ShownDigits() const { return Digits; }
    // The x the statistics window predicts at, drawn by the class chart; none before one is typed.
    std::optional<double> PredictionX() const { return PredictionAt; }
    // The column names of the file the items came from, when it had a header.
    const QString& TitleX() const { return ItemTitleX; }
    const QString& TitleY() const { return ItemTitleY; }
    // The file the items came from or were last saved to, as the user named it; empty when none.
    const QString& FileName() const { return ItemFile; }

    // The statistics of the items as they are now, at the level, computed once per change when
    // first asked for and shared by every window. When FitResult is behind the list (after a
    // fault), the list is fitted for them on its own, FitResult untouched; that fit's fault is
    // thrown. An empty list gives N = 0.
    std::shared_ptr<const TStatistics> Statistics() const;

    // The curve the side windows fit through a straight line ("Model:"); the main window always
    // fits the line. SetModel says ModelChanged when it changes.
    TModel Model() const { return CurrentModel; }
    void SetModel(TModel NewModel);
    // The model fitted to the items as they are now, at the level, computed once per change when
    // first asked for and shared by every window; items the model cannot take give Refused. A
    // fault of the fit is thrown.
    std::shared_ptr<const TModelFit> ModelFit() const;

    // The user's decimal separator, read once at start; tests may set it.
    char16_t DecimalSeparator = u'.';

    // Undo and redo, by the name of the step they would take back or do again.
    bool CanUndo() const { return History.CanUndo(); }
    bool CanRedo() const { return History.CanRedo(); }
    QString UndoName() const { return History.UndoName(); }
    QString RedoName() const { return History.RedoName(); }
    // Items that are in no file: changed since the last open or save, and not empty.
    bool Modified() const { return History.Modified(ItemList); }
    const TItemHistory& Steps() const { return History; }

    // The operations. Each is one undo step where the main window's command is one, and a fault
    // of the fit is thrown after the items' change has been said, as the command leaves it.
    // "Přidat položku": false when the list is full, and nothing changes.
    bool AddItem();
    // The same step with the new item's values, as the table's new row gives both at once.
    bool AddItem(double X, double Y);
    // "Uložit položku" of item Index (1-based) with these values; a drag, a cell of the table.
    void SaveItem(std::int32_t Index, double X, double Y,
                  const QString& StepName = QStringLiteral("Uložit položku"));
    // "Odebrat položku" of these items (1-based, in any order); one step, the fit once.
    void RemoveItems(std::vector<std::int32_t> Indices);
    // "Odebrat všechny položky", after the user has agreed.
    void RemoveAll();
    // The current item, as the arrows make it; no undo step.
    void SetCurrent(std::int32_t Index);
    // The file's items replace the list ("Otevřít položky"); they are what the file holds. Path
    // names the file, empty for items that come from none the user could save to again.
    void Replace(const TDataItems& Items, const QString& Path = QString());
    // Items appended at the end of the list, as pasted.
    void Append(const TDataItems& Items, const QString& StepName);
    // Values written into cells of the table: items past the end are added first.
    struct TCell {
        std::int32_t Item;
        bool IsX;
        double Value;
    };
    void StoreCells(const std::vector<TCell>& Cells);
    // "Průchod nulou": the items are fitted anew whether or not the mode changed.
    void SetThroughOrigin(bool On);
    void SetLevel(double NewLevel);
    // Clamped to MinStatisticsDigits … MaxStatisticsDigits; remembered by the program, not here.
    void SetShownDigits(int NewDigits);
    void SetPredictionX(std::optional<double> X);
    void Undo();
    void Redo();
    // The list has just been written to a file, the one at Path when one is given.
    void MarkSaved(const QString& Path = QString());
    // Starts afresh with the items as they are, as if the program had just started with them:
    // no history, no file, nothing saved, nothing said yet.
    void ForgetHistory();

    // Who made the change being said now: the Origin of the step whose end says it, else null.
    // The main window, which has written its fields itself, passes over what its own steps say.
    const void* ChangedBy() const { return Announcing; }

    // The main window has fitted the items as they are now (or emptied the list) and drawn its
    // chart of them; observers take the new fit at the end of the step, or at once outside one,
    // from By.
    void FitDrawn(const void* By);

signals:
    void ItemsChanged();
    void CurrentChanged();
    // FitResult anew: after every successful fit, and when the list has become empty. A fault
    // says nothing here; the last good fit stays.
    void FitChanged();
    // Through the origin or the level.
    void ModeChanged();
    void DigitsChanged(int Digits);
    void PredictionChanged();
    // The file, its column names, or whether the items are saved.
    void FileChanged();
    // What undo and redo can do.
    void HistoryChanged();
    void CommandDone(TItemCommand Command);
    void ModelChanged();

private:
    friend class TDocumentStep;
    void Begin();
    void End(const QString& Name, TItemCommand Command, bool Opens, bool Failed, const void* By);
    // FitResult belongs to the items as they are now.
    void FitDone();
    // Fits the items as they are, FitResult and all, and says so; the empty list only says so.
    void Refit();
    // Says what has changed since it was last said.
    void Announce();
    // One step back (undo) or forward (redo) in the history.
    void TakeStep(bool Back);

    TItemHistory History;
    bool Origin = false;
    double StatisticsLevel = DefaultStatisticsLevel;
    int Digits = MaxStatisticsDigits;
    std::optional<double> PredictionAt;
    QString ItemTitleX, ItemTitleY;
    QString ItemFile;
    bool Fitted = false;
    bool WasModified = false;
    bool FilePending = false;
    bool PendingModified = false; // the items changed during a step: their saved state is asked at its end

    // What was last said: the items and the current item.
    std::shared_ptr<const TItemState> Said;
    bool FitPending = false;
    int Depth = 0;
    const void* Announcing = nullptr;

    // The statistics of the items as they are now, or the fault that computing them met.
    mutable std::shared_ptr<const TStatistics> Shared;
    mutable std::string SharedFault;

    TModel CurrentModel = TModel::Line;
    // The model's fit and what it was computed for: the items as said then, the model, the mode and
    // the level.
    mutable std::shared_ptr<const TModelFit> SharedModel;
    mutable std::shared_ptr<const TItemState> ModelItems;
    mutable bool ModelOrigin = false;
    mutable double ModelLevel = 0.0;
};

// Brackets a command that changes ItemList itself as one undo step named Name; at its end the
// document says what the command changed. Steps inside a step add to it. With Opens, the list
// the command leaves is what a file holds.
class TDocumentStep {
public:
    TDocumentStep(TDocument& Owner, QString StepName, TItemCommand Command, const void* Origin = nullptr,
                  bool Opens = false);
    ~TDocumentStep();
    TDocumentStep(const TDocumentStep&) = delete;
    TDocumentStep& operator=(const TDocumentStep&) = delete;

private:
    TDocument& Document;
    QString Name;
    TItemCommand Kind;
    const void* From;
    bool OpensFile;
    int Exceptions;
};
