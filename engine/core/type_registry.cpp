#include "engine/core/type_registry.h"

namespace engine {

void TypeRegistry::Add(const std::string& name, Maker maker) { makers_[name] = std::move(maker); }

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
  auto it = makers_.find(name);
  if (it == makers_.end()) return nullptr;
  return it->second();
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, m] : makers_) out.push_back(n);
  return out;
}

}  // namespace engine
