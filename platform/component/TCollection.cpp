// TCollection and TCollectionItem: an owned, ordered list of items that know their collection and
// index.
#include "platform/component/TCollection.h"

namespace rowquill {

int TCollectionItem::Index() const {
    return collection_ ? collection_->IndexOf(this) : -1;
}

TCollectionItem* TCollection::Add() {
    items_.push_back(factory_(this));
    items_.back()->collection_ = this;
    return items_.back().get();
}

void TCollection::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    items_.erase(items_.begin() + index);
}

int TCollection::IndexOf(const TCollectionItem* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

} // namespace rowquill
