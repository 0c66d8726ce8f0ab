#include "document/Document.h"

#include "datafile/DataFile.h"

#include <algorithm>
#include <exception>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString OpenStepName = QStringLiteral("Otevřít položky");

// Who says what changed, for as long as it is said, also when an observer throws.
class TSaying {
public:
    TSaying(const void*& Slot, const void* By) : Who(Slot) { Who = By; }
    ~TSaying() { Who = nullptr; }
    TSaying(const TSaying&) = delete;
    TSaying& operator=(const TSaying&) = delete;

private:
    const void*& Who;
};

} // namespace

TDocument::TDocument(QObject* Parent) : QObject(Parent) {
    Said = CaptureItems(ItemList, nullptr);
}

TDocument::~TDocument() = default;

std::shared_ptr<const TStatistics> TDocument::Statistics() const {
    // A change made outside any step (a handler called on its own) has not been said yet: what was
    // computed for the items before it, and its fit, are not theirs.
    const bool said = SameItems(*Said, ItemList);
    if (said && !SharedFault.empty())
        throw EFloatingPointError(SharedFault);
    if (said && Shared)
        return Shared;
    TStatistics stats;
    try {
        if (ItemList.Count < 1) {
            stats.Intercept = !Origin;
        } else if (Fitted && said) {
            stats = ComputeStatistics(ItemList, Origin, FitResult, StatisticsLevel);
        } else {
            TFitResult fit = FitResult;
            ComputeFit(ItemList, Origin, fit);
            stats = ComputeStatistics(ItemList, Origin, fit, StatisticsLevel);
        }
    } catch (const EFloatingPointError& e) {
        // Asked again for the same items, the same fault, without computing it again.
        if (said)
            SharedFault = e.what();
        throw;
    }
    auto shared = std::make_shared<const TStatistics>(std::move(stats));
    if (said)
        Shared = shared;
    return shared;
}

void TDocument::Begin() {
    if (Depth++ == 0)
        History.Begin(ItemList);
}

void TDocument::End(const QString& Name, TItemCommand Command, bool Opens, bool Failed, const void* By) {
    if (--Depth > 0)
        return;
    const bool couldUndo = History.CanUndo(), couldRedo = History.CanRedo();
    const QString undo = History.UndoName(), redo = History.RedoName();
    History.End(Name, ItemList);
    if (Opens) {
        History.MarkSaved(ItemList);
        FilePending = true;
    }
    const TSaying saying(Announcing, By);
    Announce();
    if (couldUndo != History.CanUndo() || couldRedo != History.CanRedo() || undo != History.UndoName() ||
        redo != History.RedoName())
        emit HistoryChanged();
    if (!Failed)
        emit CommandDone(Command);
}

// Nothing changes the items between a fit and what the document says next: a command fits last.
void TDocument::FitDone() {
    FitPending = true;
}

void TDocument::FitDrawn(const void* By) {
    FitDone();
    if (Depth > 0)
        return;
    const TSaying saying(Announcing, By);
    Announce();
}

void TDocument::Refit() {
    if (ItemList.Count >= 1)
        ComputeFit(ItemList, Origin, FitResult);
    FitDone();
    Announce();
}

// The items are compared once; a fit since the last time makes FitResult theirs, a change without
// one leaves it behind them.
void TDocument::Announce() {
    const bool items = !SameItems(*Said, ItemList);
    const bool current = Said->Current != ItemList.Current;
    if (items || current)
        Said = CaptureItems(ItemList, Said.get());
    const bool fit = FitPending;
    FitPending = false;
    if (items || fit) {
        Fitted = fit ? ItemList.Count >= 1 : false;
        Shared.reset();
        SharedFault.clear();
    }
    // Whether the items are saved is said once a command is over, not on its way; it can only
    // have changed with the items or with a save.
    bool file = false;
    if (Depth == 0 && (items || FilePending || PendingModified)) {
        const bool modified = History.Modified(ItemList);
        file = FilePending || modified != WasModified;
        FilePending = false;
        PendingModified = false;
        WasModified = modified;
    } else if (items) {
        PendingModified = true;
    }
    if (items)
        emit ItemsChanged();
    if (current)
        emit CurrentChanged();
    if (fit)
        emit FitChanged();
    if (file)
        emit FileChanged();
}

bool TDocument::AddItem() {
    return AddItem(0.0, 0.0);
}

bool TDocument::AddItem(double X, double Y) {
    // A full list changes nothing, and the command does not end as an Add.
    if (ItemList.Count >= MaxItems)
        return false;
    const TDocumentStep step(*this, u"Přidat položku"_s, TItemCommand::Add);
    ItemList.AddItem();
    ItemList.StoreX(X);
    ItemList.StoreY(Y);
    Announce();
    Refit();
    return true;
}

void TDocument::SaveItem(std::int32_t Index, double X, double Y, const QString& StepName) {
    // An index outside the list would make Save write beyond its items.
    if (Index < 1 || Index > ItemList.Count)
        return;
    const TDocumentStep step(*this, StepName, TItemCommand::Save);
    ItemList.Current = Index;
    ItemList.StoreX(X);
    ItemList.StoreY(Y);
    Announce();
    Refit();
}

void TDocument::RemoveItems(std::vector<std::int32_t> Indices) {
    std::sort(Indices.begin(), Indices.end(), std::greater<>());
    Indices.erase(std::unique(Indices.begin(), Indices.end()), Indices.end());
    if (Indices.empty() || Indices.front() > ItemList.Count || Indices.back() < 1)
        return;
    const TDocumentStep step(*this, Indices.size() == 1 ? u"Odebrat položku"_s : u"Odebrat řádky tabulky"_s,
                             TItemCommand::Remove);
    // From the last, so that each item still has its number when its turn comes.
    for (const std::int32_t i : Indices) {
        ItemList.Current = i;
        ItemList.RemoveCurrent();
    }
    Announce();
    Refit();
}

// Ends as removing the last item with "Odebrat položku" ends: 0 z 0, the chart of the empty
// list, and a, b and R² keep the last fit.
void TDocument::RemoveAll() {
    if (ItemList.Count < 1)
        return;
    const TDocumentStep step(*this, u"Odebrat všechny položky"_s, TItemCommand::RemoveAll);
    ItemList.Count = 0;
    ItemList.Current = 0;
    Announce();
    Refit();
}

void TDocument::SetCurrent(std::int32_t Index) {
    if (Index < 1 || Index > ItemList.Count || Index == ItemList.Current)
        return;
    ItemList.Current = Index;
    Announce();
}

void TDocument::Replace(const TDataItems& Items, const QString& Path) {
    const TDocumentStep step(*this, OpenStepName, TItemCommand::Open, nullptr, true);
    ItemList.Count = 0;
    ItemList.Current = 0;
    AppendItems(ItemList, Items);
    const QString titleX = QString::fromStdU16String(Items.TitleX);
    const QString titleY = QString::fromStdU16String(Items.TitleY);
    if (titleX != ItemTitleX || titleY != ItemTitleY) {
        ItemTitleX = titleX;
        ItemTitleY = titleY;
        FilePending = true;
    }
    if (Path != ItemFile) {
        ItemFile = Path;
        FilePending = true;
    }
    Announce();
    Refit();
}

void TDocument::Append(const TDataItems& Items, const QString& StepName) {
    const TDocumentStep step(*this, StepName, TItemCommand::Paste);
    AppendItems(ItemList, Items);
    Announce();
    Refit();
}

void TDocument::StoreCells(const std::vector<TCell>& Cells) {
    if (Cells.empty())
        return;
    const TDocumentStep step(*this, u"Vložit do tabulky"_s, TItemCommand::EditCells);
    for (const TCell& cell : Cells) {
        while (ItemList.Count < cell.Item)
            ItemList.AddItem();
        ItemList.Current = cell.Item;
        if (cell.IsX)
            ItemList.StoreX(cell.Value);
        else
            ItemList.StoreY(cell.Value);
    }
    Announce();
    Refit();
}

// The line is fitted anew whenever the box is clicked, as the command does; an empty list is
// fitted by its next item.
void TDocument::SetThroughOrigin(bool On) {
    if (On != Origin) {
        Origin = On;
        Shared.reset();
        SharedFault.clear();
        emit ModeChanged();
    }
    if (ItemList.Count >= 1)
        Refit();
}

// The intervals anew at the level; everything else stays as it was computed.
void TDocument::SetLevel(double NewLevel) {
    if (NewLevel == StatisticsLevel)
        return;
    StatisticsLevel = NewLevel;
    if (Shared) {
        auto stats = std::make_shared<TStatistics>(*Shared);
        ApplyLevel(*stats, StatisticsLevel);
        Shared = std::move(stats);
    }
    emit ModeChanged();
}

void TDocument::SetShownDigits(int NewDigits) {
    NewDigits = std::clamp(NewDigits, MinStatisticsDigits, MaxStatisticsDigits);
    if (NewDigits == Digits)
        return;
    Digits = NewDigits;
    emit DigitsChanged(Digits);
}

void TDocument::SetPredictionX(std::optional<double> X) {
    if (X == PredictionAt)
        return;
    PredictionAt = X;
    emit PredictionChanged();
}

void TDocument::Undo() {
    TakeStep(true);
}

void TDocument::Redo() {
    TakeStep(false);
}

// The list is shown as the command that left it showed it: the items, then the fit, or the
// chart alone for an empty list.
void TDocument::TakeStep(bool Back) {
    // A change no command recorded becomes a step first, so that it is what goes back.
    History.Begin(ItemList);
    History.End({}, ItemList);
    if (!(Back ? History.CanUndo() : History.CanRedo()))
        return;
    // Across an open the list is no longer that file's: a save must not write it there.
    if ((Back ? History.UndoName() : History.RedoName()) == OpenStepName && !ItemFile.isEmpty()) {
        ItemFile.clear();
        FilePending = true;
    }
    RestoreItems(Back ? History.Undo() : History.Redo(), ItemList);
    emit HistoryChanged();
    Announce();
    Refit();
    emit CommandDone(Back ? TItemCommand::Undo : TItemCommand::Redo);
}

void TDocument::MarkSaved(const QString& Path) {
    if (!Path.isEmpty())
        ItemFile = Path;
    History.MarkSaved(ItemList);
    FilePending = true;
    Announce();
}

void TDocument::ForgetHistory() {
    History = TItemHistory();
    ItemFile.clear();
    Said = CaptureItems(ItemList, nullptr);
    Fitted = false;
    FitPending = false;
    WasModified = History.Modified(ItemList);
    PendingModified = false;
    Shared.reset();
    SharedFault.clear();
}

TDocumentStep::TDocumentStep(TDocument& Owner, QString StepName, TItemCommand Command, const void* Origin,
                             bool Opens)
    : Document(Owner), Name(std::move(StepName)), Kind(Command), From(Origin), OpensFile(Opens),
      Exceptions(std::uncaught_exceptions()) {
    Document.Begin();
}

TDocumentStep::~TDocumentStep() {
    try {
        Document.End(Name, Kind, OpensFile, std::uncaught_exceptions() > Exceptions, From);
    } catch (...) {
        // Out of memory for one more step: the change stays, unrecorded, and the next command
        // records it with its own.
    }
}
