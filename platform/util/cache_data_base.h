// CacheDataBase and ICacheDataItem: the named stores of small records that local analytics keeps
// (events waiting to be sent, counters), and the interface their records implement.
//
// A store has a fixed name and accepts only items that carry the same name, so a record can never
// land in the wrong store. Each item is filed under its index, a text of the caller's choosing.
#pragma once

#include <string>
#include <utility>

#include "engine/core/fields.h"

namespace pqutil::common {

class ICacheDataItem {
 public:
  virtual ~ICacheDataItem() = default;
  // The name of the store this item belongs in.
  virtual std::string Name() const = 0;
  virtual std::string Index() const = 0;
  virtual void SetIndex(std::string index) = 0;
  // The item's fields for the JSON form of a store's items (engine/core/fields.h); none by
  // default.
  virtual void Fields(engine::FieldIO&) {}
};

class CacheDataBase {
 public:
  explicit CacheDataBase(std::string name) : name_(std::move(name)) {}
  virtual ~CacheDataBase() = default;

  const std::string& Name() const { return name_; }

 private:
  const std::string name_;
};

}  // namespace pqutil::common
