// Item ID lists: the packed lists of items that name a place in the shell namespace, and the
// functions that build, copy, compare and split them.
#include "platform/shell/ItemIdList.h"

#include <cstdlib>
#include <cstring>

namespace rowquill {
namespace {

std::size_t itemSize(const ITEMIDLIST* item) {
    // The size is stored in two little-endian bytes: bytes 05 00 read as 5. A size of 0 marks the
    // terminator. At least two bytes must be readable here.
    return static_cast<std::size_t>(item[0]) | (static_cast<std::size_t>(item[1]) << 8);
}

// Size of the list without its terminator.
std::size_t itemsSize(const ITEMIDLIST* list) {
    if (!list)
        return 0;
    // Subtracts the 2-byte terminator that IdListSize counts.
    return IdListSize(list) - 2;
}

const ITEMIDLIST* lastItem(const ITEMIDLIST* list) {
    // This stays nullptr for an empty list.
    const ITEMIDLIST* last = nullptr;
    for (const ITEMIDLIST* p = list; itemSize(p) != 0; p += itemSize(p))
        last = p;
    return last;
}

ITEMIDLIST* copyBytes(const ITEMIDLIST* from, std::size_t n) {
    // The two extra bytes come zeroed from the allocator and form the terminator without being
    // written. When n is 0, the result is an empty list.
    ITEMIDLIST* list = IdListAlloc(n + 2);
    if (list && n)
        std::memcpy(list, from, n);
    return list;
}

} // namespace

void* ShellMalloc::Alloc(std::size_t n) {
    // A request for 0 bytes still gets a block. The zeroing is what supplies every list's
    // terminator.
    return std::calloc(n ? n : 1, 1);
}

void ShellMalloc::Free(void* block) {
    std::free(block);
}

std::size_t IdListSize(const ITEMIDLIST* list) {
    if (!list)
        return 0;
    // Starts at 2 to count the terminator.
    std::size_t size = 2;
    for (const ITEMIDLIST* p = list; itemSize(p) != 0; p += itemSize(p))
        size += itemSize(p);
    return size;
}

ITEMIDLIST* IdListAlloc(std::size_t n) {
    return static_cast<ITEMIDLIST*>(ShellMalloc::Alloc(n));
}

ITEMIDLIST* IdListCopyFirst(const ITEMIDLIST* list) {
    if (!list)
        return nullptr;
    // An empty list has item size 0, so this yields a new empty list.
    return copyBytes(list, itemSize(list));
}

ITEMIDLIST* IdListConcat(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const std::size_t sa = itemsSize(a), sb = itemsSize(b);
    ITEMIDLIST* list = IdListAlloc(sa + sb + 2);
    if (!list)
        return nullptr;
    if (sa)
        std::memcpy(list, a, sa);
    if (sb)
        std::memcpy(list + sa, b, sb);
    return list;
}

ITEMIDLIST* IdListConcatFree(ITEMIDLIST* a, ITEMIDLIST* b) {
    ITEMIDLIST* list = IdListConcat(a, b);
    // Both inputs are freed even when the concatenation failed and nullptr is returned.
    IdListFree(a);
    IdListFree(b);
    return list;
}

const ITEMIDLIST* IdListNext(const ITEMIDLIST* list) {
    if (!list || itemSize(list) == 0)
        return nullptr;
    const ITEMIDLIST* next = list + itemSize(list);
    // Returns nullptr rather than a pointer to the terminator.
    return itemSize(next) == 0 ? nullptr : next;
}

ITEMIDLIST* IdListParent(const ITEMIDLIST* list) {
    if (!list)
        return nullptr;
    const ITEMIDLIST* last = lastItem(list);
    // The parent's bytes are everything before the last item. With items of sizes 4 and 6, the
    // last item starts at offset 4, so 4 bytes are copied.
    return copyBytes(list, last ? static_cast<std::size_t>(last - list) : 0);
}

ITEMIDLIST* IdListLast(const ITEMIDLIST* list) {
    if (!list)
        return nullptr;
    const ITEMIDLIST* last = lastItem(list);
    return last ? copyBytes(last, itemSize(last)) : copyBytes(list, 0);
}

void IdListFree(ITEMIDLIST* list) {
    if (list)
        ShellMalloc::Free(list);
}

ITEMIDLIST* IdListMake(std::string_view data) {
    // The size field holds the data length plus 2 and must fit 16 bits: 65533 + 2 = 65535.
    if (data.size() > 0xFFFF - 2)
        return nullptr;
    const std::size_t n = data.size() + 2;
    ITEMIDLIST* list = IdListAlloc(n + 2);
    if (!list)
        return nullptr;
    list[0] = static_cast<ITEMIDLIST>(n & 0xFF);
    list[1] = static_cast<ITEMIDLIST>(n >> 8);
    if (!data.empty())
        std::memcpy(list + 2, data.data(), data.size());
    return list;
}

ITEMIDLIST* IdListClone(const ITEMIDLIST* list) {
    return list ? copyBytes(list, itemsSize(list)) : nullptr;
}

int IdListCount(const ITEMIDLIST* list) {
    int count = 0;
    for (const ITEMIDLIST* p = list; p && itemSize(p) != 0; p += itemSize(p))
        ++count;
    return count;
}

std::string_view IdListItemData(const ITEMIDLIST* list) {
    if (!list || itemSize(list) < 2)
        return {};
    return {reinterpret_cast<const char*>(list) + 2, itemSize(list) - 2};
}

bool IdListEqual(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const std::size_t sa = IdListSize(a);
    // Both sizes include the terminator. Two null lists both have size 0 and compare equal.
    return sa == IdListSize(b) && (sa == 0 || std::memcmp(a, b, sa) == 0);
}

ITEMIDLIST* IdListPack(const std::vector<const ITEMIDLIST*>& items) {
    std::size_t n = 0;
    // The first pass sums only the first item of each list and skips nulls, so the buffer fits the
    // second pass exactly.
    for (const ITEMIDLIST* item : items)
        n += item ? itemSize(item) : 0;
    ITEMIDLIST* list = IdListAlloc(n + 2);
    if (!list)
        return nullptr;
    std::size_t at = 0;
    for (const ITEMIDLIST* item : items) {
        if (!item)
            continue;
        std::memcpy(list + at, item, itemSize(item));
        at += itemSize(item);
    }
    return list;
}

std::vector<IdListPtr> IdListUnpack(const ITEMIDLIST* packed, int count) {
    std::vector<IdListPtr> items;
    const ITEMIDLIST* p = packed;
    for (int i = 0; i < count; ++i) {
        if (!p || itemSize(p) == 0)
            return {};
        items.emplace_back(IdListCopyFirst(p));
        p += itemSize(p);
    }
    return items;
}

} // namespace rowquill
