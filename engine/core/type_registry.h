// The behaviour factory: data name -> constructor. Each type is registered under the name scene
// and template files use for it (its data name), which need not be its C++ class name; the game's
// one list of them is app/type_factory.cpp (an explicit list; static self-registration can be
// dropped by the linker). A behaviour made here, or attached to a live object while this
// registry's engine runs, answers TypeName() with its data name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class TypeRegistry {
 public:
  using Maker = std::function<std::unique_ptr<Component>()>;

  // Registers T under `data_name`, which must have static storage (a string literal): components
  // keep the pointer. Registering a name again replaces its type (tests put stand-ins in place).
  template <class T>
  void Register(const char* data_name) {
    Add(data_name, typeid(T), [] { return std::make_unique<T>(); });
  }
  // Registers T under its class name (the engine's own types, whose data names are their names).
  template <class T>
  void Register() {
    Register<T>(T::kClassName);
  }
  bool Has(const std::string& name) const { return makers_.count(name) != 0; }
  // Null for an unknown name.
  std::unique_ptr<Component> Create(const std::string& name) const;
  std::vector<std::string> Names() const;
  // The data name `type` was last registered under; null when it was never registered.
  const char* NameOf(std::type_index type) const;
  template <class T>
  const char* NameOf() const {
    return NameOf(typeid(T));
  }
  // The data name of T, or its class name when no registry of the running engine lists it.
  template <class T>
  static const char* DataNameOf(const TypeRegistry* registry) {
    const char* name = registry ? registry->NameOf<T>() : nullptr;
    return name ? name : T::kClassName;
  }
  // Gives `c` the data name of its type when it has none yet.
  void Name(Component& c) const;

 private:
  struct Entry {
    Maker maker;
    const char* name;
  };
  void Add(const char* name, std::type_index type, Maker maker);
  std::map<std::string, Entry> makers_;
  std::unordered_map<std::type_index, const char*> names_;
};

}  // namespace engine
