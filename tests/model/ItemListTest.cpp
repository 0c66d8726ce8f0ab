/*
 * Drives TItemList through its add, store, move and remove calls and checks Count, Current and the
 * X and Y slots after them. MakeList fills a list from literal pairs and Contents reads it back in
 * order, so expected items are written in the same form as the input. Items occupy slots 1 to
 * Count; an empty list has Current 0, and slot 0 then reads as zero.
 */
#include "model/ItemList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct TPair {
    double X, Y;
};

TItemList MakeList(const std::vector<TPair>& Items, std::int32_t Current) {
    TItemList list{};
    for (const TPair& p : Items) {
        // AddItem makes the new item current, so the two stores land in it. Its result is not
        // checked, so Items must hold no more than MaxItems pairs.
        list.AddItem();
        list.StoreX(p.X);
        list.StoreY(p.Y);
    }
    // Set last, because each AddItem above moves Current.
    list.Current = Current;
    return list;
}

std::vector<TPair> Contents(const TItemList& List) {
    std::vector<TPair> out;
    for (std::int32_t i = 1; i <= List.Count; ++i)
        out.push_back({List.X[i], List.Y[i]});
    return out;
}

// Lets EXPECT_EQ compare whole vectors of pairs; -0 and +0 count as equal here.
bool operator==(const TPair& A, const TPair& B) {
    return A.X == B.X && A.Y == B.Y;
}

TEST(ItemList, StartsEmptyAndAddMakesTheNewItemCurrent) {
    TItemList list{};
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Current, 0);
    EXPECT_EQ(list.X[list.Current], 0.0);
    list.MoveNext();
    list.MovePrevious();
    EXPECT_EQ(list.Current, 0);

    // Current starts at 2 of 5 to show that an added item goes to the end, as number 6, and not
    // behind the current one.
    TItemList five = MakeList({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 2);
    ASSERT_TRUE(five.AddItem());
    EXPECT_EQ(five.Count, 6);
    EXPECT_EQ(five.Current, 6);
    EXPECT_EQ(Contents(five).back(), (TPair{0.0, 0.0}));
}

TEST(ItemList, MovesStopAtTheEnds) {
    TItemList list = MakeList({{1, 10}, {2, 20}, {3, 30}}, 3);
    list.MoveNext();
    EXPECT_EQ(list.Current, 3);
    list.MovePrevious();
    list.MovePrevious();
    list.MovePrevious();
    EXPECT_EQ(list.Current, 1);
}

TEST(ItemList, RemoveCurrentShiftsTheFollowingItems) {
    const std::vector<TPair> four = {{1, 10}, {2, 20}, {3, 30}, {4, 40}};
    struct Case {
        const char* Name;
        std::int32_t Current;
        std::vector<TPair> Left;
        std::int32_t CurrentAfter;
    };
    const Case cases[] = {
        {"middle item: position stays, now holds the follower", 2, {{1, 10}, {3, 30}, {4, 40}}, 2},
        {"last item: the new last becomes current", 4, {{1, 10}, {2, 20}, {3, 30}}, 3},
        {"first item", 1, {{2, 20}, {3, 30}, {4, 40}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TItemList list = MakeList(four, c.Current);
        list.RemoveCurrent();
        EXPECT_EQ(Contents(list), c.Left);
        EXPECT_EQ(list.Current, c.CurrentAfter);
    }
}

TEST(ItemList, RemovingTheOnlyItemEmptiesAndAStaleSlotNeverComesBack) {
    TItemList one = MakeList({{7, 8}}, 1);
    one.RemoveCurrent();
    EXPECT_EQ(one.Count, 0);
    EXPECT_EQ(one.Current, 0);
    EXPECT_EQ(one.X[0], 0.0);
    one.RemoveCurrent();
    EXPECT_EQ(one.Count, 0);

    TItemList list = MakeList({{1, 10}, {2, 20}, {3, 30}, {4, 40}}, 4);
    list.RemoveCurrent();
    ASSERT_EQ(list.X[4], 4.0); // old slot keeps its copy, outside the list
    // Slot 4 is used again and its X still held 4.0, so AddItem has to clear it for the pair to
    // read as zero.
    list.AddItem();
    EXPECT_EQ(Contents(list).back(), (TPair{0.0, 0.0}));
}

// Lists are compared with memcmp: no padding bytes between or after the members.
static_assert(sizeof(TItemList) == 2 * sizeof(TItemList::X) + 2 * sizeof(std::int32_t));

TEST(ItemList, AddOnAFullListChangesNothing) {
    static TItemList list{};
    for (std::int32_t i = 0; i < MaxItems; ++i)
        ASSERT_TRUE(list.AddItem());
    // Away from the last item, so that a refused add which still moved Current would show in the
    // comparison.
    list.Current = 5;
    static TItemList before;
    std::memcpy(&before, &list, sizeof list);
    EXPECT_FALSE(list.AddItem());
    // Bit for bit, so a -0 or a NaN payload counts; the doubles and the two counts leave no padding.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(&before, &list, sizeof list), 0);
}

} // namespace
