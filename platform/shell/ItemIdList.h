#pragma once

// Item ID lists: the packed lists of items that name a place in the shell namespace, and the
// functions that build, copy, compare and split them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rowquill {

// An item ID list: items, each a 16-bit little-endian size (counting the size field itself)
// followed by that many bytes less two of opaque data, ended by a 16-bit zero. The empty list
// (the terminator alone) names the desktop. Lists are plain byte blocks from ShellMalloc.
using ITEMIDLIST = std::uint8_t;

// The allocator every list of the namespace is made and freed with.
struct ShellMalloc {
    static void* Alloc(std::size_t n);
    static void Free(void* block);
};

// Bytes of the list including its terminator; 0 for no list.
std::size_t IdListSize(const ITEMIDLIST* list);
// n zeroed bytes, or nullptr when the allocator fails.
ITEMIDLIST* IdListAlloc(std::size_t n);
// A new list of the first item only (an empty list for an empty one); nullptr for no list.
ITEMIDLIST* IdListCopyFirst(const ITEMIDLIST* list);
// A new list of a's items followed by b's; either may be nullptr.
ITEMIDLIST* IdListConcat(const ITEMIDLIST* a, const ITEMIDLIST* b);
// IdListConcat(a, b), then frees a and b.
ITEMIDLIST* IdListConcatFree(ITEMIDLIST* a, ITEMIDLIST* b);
// The list from its second item on (inside the same block); nullptr when the list is empty or
// holds one item.
const ITEMIDLIST* IdListNext(const ITEMIDLIST* list);
// A new list of all items but the last (empty for a one-item list); nullptr for no list.
ITEMIDLIST* IdListParent(const ITEMIDLIST* list);
// A new one-item list of the last item (empty for an empty list); nullptr for no list.
ITEMIDLIST* IdListLast(const ITEMIDLIST* list);
// Frees the list; nothing for nullptr.
void IdListFree(ITEMIDLIST* list);

// Helpers of this namespace's own lists.

// Owning handle of a list.
struct IdListDeleter {
    void operator()(ITEMIDLIST* list) const { IdListFree(list); }
};
using IdListPtr = std::unique_ptr<ITEMIDLIST, IdListDeleter>;

// A new one-item list holding `data` (at most 65533 bytes, else nullptr).
ITEMIDLIST* IdListMake(std::string_view data);
// A new copy of the whole list.
ITEMIDLIST* IdListClone(const ITEMIDLIST* list);
// Number of items in the list (0 for none or the empty list).
int IdListCount(const ITEMIDLIST* list);
// The data of the list's first item (empty for an empty list).
std::string_view IdListItemData(const ITEMIDLIST* list);
// True when both lists hold the same bytes.
bool IdListEqual(const ITEMIDLIST* a, const ITEMIDLIST* b);
// One packed list of the first item of each given list, in the given order.
ITEMIDLIST* IdListPack(const std::vector<const ITEMIDLIST*>& items);
// The first `count` items of a packed list as separate one-item lists; empty when the list ends
// before `count` items.
std::vector<IdListPtr> IdListUnpack(const ITEMIDLIST* packed, int count);

} // namespace rowquill
