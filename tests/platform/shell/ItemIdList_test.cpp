/*
 * Tests the item id list helpers on lists built by appending single items made with IdListMake
 * onto an empty list and read back as strings by walking with IdListNext. The tests cover the byte
 * layout, slicing into first, parent, last and rest, concatenation with either side null, and
 * packing several lists into one and unpacking them again.
 */
#include "platform/shell/ItemIdList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace rowquill {
namespace {

// Builds an absolute list from item data texts.
IdListPtr makeList(const std::vector<std::string>& items) {
    // An empty list is only the two-byte zero terminator, which the layout test confirms with a
    // size of 2.
    IdListPtr list(IdListAlloc(2));
    for (const std::string& data : items)
        list.reset(IdListConcatFree(list.release(), IdListMake(data)));
    return list;
}

std::vector<std::string> itemsOf(const ITEMIDLIST* list) {
    std::vector<std::string> items;
    // The walk stops at a null pointer or at the zero terminator, where no items remain.
    for (const ITEMIDLIST* p = list; p && IdListCount(p) > 0; p = IdListNext(p))
        items.emplace_back(IdListItemData(p));
    return items;
}

TEST(ItemIdList, LayoutIsSizePrefixedItemsAndZeroTerminator) {
    IdListPtr list = makeList({"ab", "xyz"});
    // Each item is a two-byte size, low byte first, that counts itself plus the data: "ab" gives
    // 4,0 and "xyz" gives 5,0. The data has no terminator of its own, and 0,0 ends the list, so
    // the total is 11 bytes.
    const unsigned char expected[] = {4, 0, 'a', 'b', 5, 0, 'x', 'y', 'z', 0, 0};
    ASSERT_EQ(IdListSize(list.get()), sizeof expected);
    EXPECT_EQ(0, std::memcmp(list.get(), expected, sizeof expected));
    EXPECT_EQ(IdListSize(nullptr), 0u);
    IdListPtr empty(IdListAlloc(2));
    EXPECT_EQ(IdListSize(empty.get()), 2u);
}

TEST(ItemIdList, FunctionsOnLists) {
    using Items = std::vector<std::string>;
    // For a one-item list the parent is the empty list and there is no next. Only the three-item
    // case has a next, which starts at "bb".
    struct Case {
        Items list;
        Items first, parent, last;
        bool hasNext;
    } cases[] = {
        {{}, {}, {}, {}, false},
        {{"a"}, {"a"}, {}, {"a"}, false},
        {{"a", "bb", "ccc"}, {"a"}, {"a", "bb"}, {"ccc"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.size());
        IdListPtr list = makeList(c.list);
        IdListPtr first(IdListCopyFirst(list.get()));
        IdListPtr parent(IdListParent(list.get()));
        IdListPtr last(IdListLast(list.get()));
        EXPECT_EQ(itemsOf(first.get()), c.first);
        EXPECT_EQ(itemsOf(parent.get()), c.parent);
        EXPECT_EQ(itemsOf(last.get()), c.last);
        EXPECT_EQ(IdListNext(list.get()) != nullptr, c.hasNext);
        if (c.hasNext) {
            // The rest after the first item is read in place through the returned pointer, which
            // no IdListPtr owns.
            EXPECT_EQ(itemsOf(IdListNext(list.get())), Items(c.list.begin() + 1, c.list.end()));
        }
    }
    EXPECT_EQ(IdListCopyFirst(nullptr), nullptr);
    EXPECT_EQ(IdListNext(nullptr), nullptr);
    IdListFree(nullptr);
}

TEST(ItemIdList, ConcatTakesEitherSideAbsent) {
    IdListPtr a = makeList({"a"}), b = makeList({"b", "c"});
    IdListPtr ab(IdListConcat(a.get(), b.get()));
    EXPECT_EQ(itemsOf(ab.get()), (std::vector<std::string>{"a", "b", "c"}));
    IdListPtr onlyB(IdListConcat(nullptr, b.get()));
    EXPECT_EQ(itemsOf(onlyB.get()), (std::vector<std::string>{"b", "c"}));
    IdListPtr none(IdListConcat(nullptr, nullptr));
    // Two null sides still give a real list, the bare two-byte terminator.
    EXPECT_EQ(IdListSize(none.get()), 2u);
    IdListPtr freed(IdListConcatFree(IdListClone(a.get()), IdListClone(b.get())));
    EXPECT_TRUE(IdListEqual(freed.get(), ab.get()));
}

TEST(ItemIdList, PackAndUnpackKeepOrderAndRefuseShortLists) {
    IdListPtr x(IdListMake("x")), y(IdListMake("yy"));
    // Packing y then x and unpacking two gives them back in that order. Asking for three from this
    // two-list pack gives an empty vector rather than a partial one.
    IdListPtr packed(IdListPack({y.get(), x.get()}));
    auto items = IdListUnpack(packed.get(), 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(IdListEqual(items[0].get(), y.get()));
    EXPECT_TRUE(IdListEqual(items[1].get(), x.get()));
    EXPECT_TRUE(IdListUnpack(packed.get(), 3).empty());
}

} // namespace
} // namespace rowquill
