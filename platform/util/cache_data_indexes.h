// CacheDataIndexes: a named store of items keyed by their index (see cache_data_base.h).
//
// Items are shared: the store and the caller see the same object, as the analytics code expects
// when it updates a record it has filed. An item is filed under the index it has when it is
// added; changing its index later does not move it. Lists come back in the order the indexes
// were first added (replacing an item keeps its place). "Nothing" is an empty list or nullptr.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/util/cache_data_base.h"

namespace pqutil::common {

class CacheDataIndexes : public CacheDataBase {
 public:
  using Item = std::shared_ptr<ICacheDataItem>;

  explicit CacheDataIndexes(std::string name) : CacheDataBase(std::move(name)) {}

  // Files `item` under its index, replacing an item with the same index. False for no item or an
  // item of another store.
  bool addCacheDataItem(const Item& item);
  // Removes the item filed under `item`'s index. False for no item, an item of another store or
  // an index that is not filed.
  bool removeCacheDataItem(const Item& item);
  // The item filed under `index`, or nullptr when `name` is not this store's or nothing is filed.
  Item getCacheDataItem(const std::string& name, const std::string& index) const;
  // Every item; empty when the store is.
  std::vector<Item> getCacheDataItemList() const;
  // Every item as a JSON text of its fields; empty when the store is.
  std::vector<std::string> getJsonCacheDataItemList() const;

  size_t Count() const { return items_.size(); }

 protected:
  // Removes what is filed under `index`; true when there was something. Stores with extra
  // bookkeeping override it and call the base.
  virtual bool removeCacheDataItemImpl(const std::string& index);

 private:
  struct Entry {
    std::string index;
    Item item;
  };
  std::list<Entry> items_;
  std::unordered_map<std::string, std::list<Entry>::iterator> byIndex_;
};

}  // namespace pqutil::common
