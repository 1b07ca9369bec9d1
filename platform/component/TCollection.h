#pragma once

// TCollection and TCollectionItem: an owned, ordered list of items that know their collection and
// index.
#include <functional>
#include <memory>
#include <vector>

namespace rowquill {

class TCollection;

// One item of a TCollection: knows its collection and its index there.
class TCollectionItem {
public:
    explicit TCollectionItem(TCollection* collection) : collection_(collection) {}
    virtual ~TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return collection_; }
    // The item's position in its collection; -1 when it is in none.
    int Index() const;
    // Copies what an item of the same kind holds; the base copies nothing.
    virtual void Assign(const TCollectionItem& source) { (void)source; }

private:
    friend class TCollection;
    TCollection* collection_;
};

// An owning, ordered list of items of one class, made by the collection's item factory.
class TCollection {
public:
    using ItemFactory = std::function<std::unique_ptr<TCollectionItem>(TCollection*)>;
    explicit TCollection(ItemFactory factory) : factory_(std::move(factory)) {}
    virtual ~TCollection() = default;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // The item at `index`; throws std::out_of_range outside 0..Count()-1.
    TCollectionItem* Items(int index) const {
        return items_.at(static_cast<std::size_t>(index)).get();
    }
    // Appends a new item and answers it.
    TCollectionItem* Add();
    // Removes and frees the item at `index`; nothing outside the range.
    void Delete(int index);
    void Clear() { items_.clear(); }
    int IndexOf(const TCollectionItem* item) const;

private:
    ItemFactory factory_;
    std::vector<std::unique_ptr<TCollectionItem>> items_;
};

} // namespace rowquill
