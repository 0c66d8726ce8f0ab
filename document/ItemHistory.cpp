/*
 * Keeps undo history as a row of steps, each holding the list's state before and after it; steps
 * below Done can be undone, those from Done on redone. Begin and End compare the live list with
 * Present, the last known state, and push a step only where the items differ. Undo and Redo move
 * Done and return a state, which the caller copies into the list with RestoreItems.
 */
#include "document/ItemHistory.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

using TArray = std::shared_ptr<const std::vector<double>>;

// Items are numbered from 1, so element 0 of the list's array is skipped. The comparison is by
// bits: a NaN equals an identical NaN, while 0.0 and -0.0 differ.
bool SameArray(const std::vector<double>& Kept, const double* Items, std::int32_t Count) {
    return Kept.size() == static_cast<std::size_t>(Count) &&
           (Count == 0 || std::memcmp(Kept.data(), Items + 1, Kept.size() * sizeof(double)) == 0);
}

TArray CaptureArray(const double* Items, std::int32_t Count, const TArray* Like) {
    // An unchanged array is shared with the earlier state, so a step that changes only Y stores no
    // second copy of X.
    if (Like && *Like && SameArray(**Like, Items, Count))
        return *Like;
    return std::make_shared<const std::vector<double>>(Items + 1, Items + 1 + Count);
}

} // namespace

std::shared_ptr<const TItemState> CaptureItems(const TItemList& List, const TItemState* Like) {
    TItemState state;
    state.Count = List.Count;
    state.Current = List.Current;
    state.X = CaptureArray(List.X, List.Count, Like ? &Like->X : nullptr);
    state.Y = CaptureArray(List.Y, List.Count, Like ? &Like->Y : nullptr);
    return std::make_shared<const TItemState>(std::move(state));
}

bool SameItems(const TItemState& State, const TItemList& List) {
    return State.Count == List.Count && SameArray(*State.X, List.X, List.Count) &&
           SameArray(*State.Y, List.Y, List.Count);
}

void RestoreItems(const TItemState& State, TItemList& List) {
    std::copy(State.X->begin(), State.X->end(), List.X + 1);
    std::copy(State.Y->begin(), State.Y->end(), List.Y + 1);
    List.Count = State.Count;
    List.Current = State.Current;
}

TItemHistory::TItemHistory() {
    const TItemList empty{};
    Present = CaptureItems(empty, nullptr);
    Saved = Present;
}

void TItemHistory::Begin(const TItemList& List) {
    if (Depth++ > 0)
        return;
    // Items changed outside a step get a step of their own, so that undoing the coming command
    // does not take them back too.
    if (!SameItems(*Present, List))
        Push(u"Změna položek"_s, List);
    else
        FollowCurrent(List);
}

bool TItemHistory::End(const QString& Name, const TItemList& List) {
    if (Depth == 0 || --Depth > 0)
        return false;
    if (SameItems(*Present, List))
        FollowCurrent(List);
    else
        Push(Name, List);
    return true;
}

void TItemHistory::FollowCurrent(const TItemList& List) {
    if (Present->Current == List.Current)
        return;
    TItemState moved = *Present;
    moved.Current = List.Current;
    Present = std::make_shared<const TItemState>(std::move(moved));
}

void TItemHistory::Push(const QString& Name, const TItemList& List) {
    // A new step discards what could be redone: with 5 steps and Done at 3, the last two go, the
    // new one takes index 3 and Done becomes 4.
    Steps.erase(Steps.begin() + static_cast<std::ptrdiff_t>(Done), Steps.end());
    std::shared_ptr<const TItemState> after = CaptureItems(List, Present.get());
    Steps.push_back({Name, Present, after});
    Present = std::move(after);
    Done = Steps.size();
    Trim();
}

void TItemHistory::Trim() {
    // The memory limit spares the newest step, however large. Done falls with each step dropped
    // from the front, so it still marks the same place.
    while (Steps.size() > StepCap || (Steps.size() > 1 && Bytes() > MemoryCap)) {
        Steps.pop_front();
        --Done;
    }
}

std::size_t TItemHistory::Bytes() const {
    std::unordered_set<const void*> counted;
    std::size_t bytes = 0;
    auto add = [&](const std::shared_ptr<const TItemState>& State) {
        for (const TArray* array : {&State->X, &State->Y})
            if (counted.insert(array->get()).second)
                bytes += (*array)->capacity() * sizeof(double);
    };
    add(Present);
    add(Saved);
    for (const TStep& s : Steps) {
        add(s.Before);
        add(s.After);
    }
    return bytes;
}

QString TItemHistory::UndoName() const {
    return CanUndo() ? Steps[Done - 1].Name : QString();
}

QString TItemHistory::RedoName() const {
    return CanRedo() ? Steps[Done].Name : QString();
}

// The caller checks CanUndo first, since Done at 0 has no step below it.
const TItemState& TItemHistory::Undo() {
    --Done;
    Present = Steps[Done].Before;
    return *Present;
}

const TItemState& TItemHistory::Redo() {
    Present = Steps[Done].After;
    ++Done;
    return *Present;
}

void TItemHistory::MarkSaved(const TItemList& List) {
    Saved = SameItems(*Present, List) ? Present : CaptureItems(List, Present.get());
}

bool TItemHistory::Modified(const TItemList& List) const {
    // Compared by content, so undoing back to the saved items makes the list unmodified again; the
    // current item does not count.
    return List.Count > 0 && !SameItems(*Saved, List);
}
