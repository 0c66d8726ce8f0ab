#pragma once
// The undo history of the item list. Each step holds the list as it was before one command and as
// the command left it; undoing puts the first back, redoing the second. A whole copy per step
// cannot miss a change however the command made it, and arrays a step did not change are shared
// with the state before, so a Save or a move of the current item costs one array or nothing.

#include "model/ItemList.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct TItemState {
    std::int32_t Count = 0;
    std::int32_t Current = 0;
    // Items 1 to Count; never null.
    std::shared_ptr<const std::vector<double>> X;
    std::shared_ptr<const std::vector<double>> Y;
};

// The list as it is now. An array equal, bit for bit, to that of Like is shared with it.
std::shared_ptr<const TItemState> CaptureItems(const TItemList& List, const TItemState* Like);
// Whether the items (N and every X and Y, bit for bit) are those of State; the current item is
// not compared, as moving it changes no item.
bool SameItems(const TItemState& State, const TItemList& List);
// Puts the state into the list; slots above N are left as they are, as a removal leaves them.
void RestoreItems(const TItemState& State, TItemList& List);

class TItemHistory {
public:
    // At least the last 100 steps of the full list (2 × 80 KB each) fit well under the cap; the
    // oldest steps go once the states the history holds would take more.
    static constexpr std::size_t MemoryCap = std::size_t{64} << 20;
    static constexpr std::size_t StepCap = 1000;

    TItemHistory();

    // Begin and End bracket one command; brackets inside a command add to its step. A change
    // made since the last step by code that did not bracket itself becomes a step of its own.
    void Begin(const TItemList& List);
    // True when this closed the outermost bracket (whether or not the list changed).
    bool End(const QString& Name, const TItemList& List);

    bool CanUndo() const { return Done > 0; }
    bool CanRedo() const { return Done < Steps.size(); }
    QString UndoName() const;
    QString RedoName() const;
    // The state to show after one step back or forward; only when CanUndo / CanRedo.
    const TItemState& Undo();
    const TItemState& Redo();

    // The list has just been opened or saved: it is what the file holds.
    void MarkSaved(const TItemList& List);
    // Items that are in no file: the list differs from the last opened or saved one, and is not
    // empty.
    bool Modified(const TItemList& List) const;

    std::size_t StepCount() const { return Steps.size(); }
    // The bytes of the item arrays the history keeps alive, each array counted once.
    std::size_t Bytes() const;

private:
    struct TStep {
        QString Name;
        std::shared_ptr<const TItemState> Before;
        std::shared_ptr<const TItemState> After;
    };
    void Push(const QString& Name, const TItemList& List);
    // The present state, with the current item the list has now.
    void FollowCurrent(const TItemList& List);
    void Trim();

    std::deque<TStep> Steps;
    // Steps [0, Done) are done; the rest were undone and can be redone.
    std::size_t Done = 0;
    // The list as the last step, undo or redo left it.
    std::shared_ptr<const TItemState> Present;
    // The list as last opened or saved; the empty list at start.
    std::shared_ptr<const TItemState> Saved;
    int Depth = 0;
};
