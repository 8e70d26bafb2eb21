/*
 * Stores shared records in a list, which fixes their order, and in a hash map from index to list
 * position, which finds them quickly. Adding a new index and removing one change both, so each map
 * entry points at a live list node. This relies on std::list iterators staying valid while other
 * nodes come and go.
 */
#include "platform/util/cache_data_indexes.h"

namespace pqutil::common {

bool CacheDataIndexes::addCacheDataItem(const Item& item) {
  if (!item || item->Name() != Name()) return false;
  std::string index = item->Index();
  auto found = byIndex_.find(index);
  if (found != byIndex_.end()) {
    // Only the pointer in the existing node changes, so the map's iterator and the item's place
    // both stay.
    found->second->item = item;
    return true;
  }
  items_.push_back({index, item});
  byIndex_.emplace(std::move(index), std::prev(items_.end()));
  return true;
}

bool CacheDataIndexes::removeCacheDataItem(const Item& item) {
  if (!item || item->Name() != Name()) return false;
  // Matching is by index, so a different object with the same index removes the filed one.
  return removeCacheDataItemImpl(item->Index());
}

bool CacheDataIndexes::removeCacheDataItemImpl(const std::string& index) {
  auto found = byIndex_.find(index);
  if (found == byIndex_.end()) return false;
  // The list node goes first because its iterator is read from the map entry erased next.
  items_.erase(found->second);
  byIndex_.erase(found);
  return true;
}

CacheDataIndexes::Item CacheDataIndexes::getCacheDataItem(const std::string& name,
                                                          const std::string& index) const {
  if (name != Name()) return nullptr;
  auto found = byIndex_.find(index);
  return found == byIndex_.end() ? nullptr : found->second->item;
}

std::vector<CacheDataIndexes::Item> CacheDataIndexes::getCacheDataItemList() const {
  std::vector<Item> list;
  list.reserve(items_.size());
  for (const Entry& e : items_) list.push_back(e.item);
  return list;
}

std::vector<std::string> CacheDataIndexes::getJsonCacheDataItemList() const {
  std::vector<std::string> list;
  list.reserve(items_.size());
  for (const Entry& e : items_) {
    engine::Json out = engine::Json::object();
    engine::FieldIO writer(out);
    e.item->Fields(writer);
    // An indent of -1 gives a single line, and the replace handler substitutes invalid UTF-8 where
    // the default would throw.
    list.push_back(out.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
  }
  return list;
}

}  // namespace pqutil::common
