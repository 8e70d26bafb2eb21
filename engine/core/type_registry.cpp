/*
 * Keeps two maps in step: data name to maker for building behaviours, and C++ type to data name
 * for labelling ones made elsewhere.
 */
#include "engine/core/type_registry.h"

namespace engine {

void TypeRegistry::Add(const char* name, std::type_index type, Maker maker) {
  makers_[name] = Entry{std::move(maker), name};
  // Replacing a name's maker leaves the former type's entry here, so NameOf still answers for it.
  names_[type] = name;
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
  auto it = makers_.find(name);
  if (it == makers_.end()) return nullptr;
  auto made = it->second.maker();
  made->type_name_ = it->second.name;
  return made;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, m] : makers_) out.push_back(n);
  return out;
}

const char* TypeRegistry::NameOf(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? nullptr : it->second;
}

void TypeRegistry::Name(Component& c) const {
  // typeid on the reference gives the object's dynamic type, and an unregistered type leaves the
  // name null.
  if (!c.type_name_) c.type_name_ = NameOf(typeid(c));
}

}  // namespace engine
