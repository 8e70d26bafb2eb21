// The behaviour factory: type name -> constructor. Each layer lists its behaviours in one file
// (an explicit list; static self-registration can be dropped by the linker).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class TypeRegistry {
 public:
  using Maker = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void Register() {
    Add(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  void Add(const std::string& name, Maker maker);
  bool Has(const std::string& name) const { return makers_.count(name) != 0; }
  // Null for an unknown name.
  std::unique_ptr<Component> Create(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Maker> makers_;
};

}  // namespace engine
