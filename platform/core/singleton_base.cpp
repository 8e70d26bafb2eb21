#include "platform/core/singleton_base.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace pqutil {
namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a signed char gives for bytes
  // above 127, hence the cast to unsigned char.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Any live object of that name, inactive ones included, depth first in root order.
engine::GameObject* FindNamed(const engine::GameObject& o, const std::string& name) {
  if (!o.alive()) return nullptr;
  if (o.name() == name) return const_cast<engine::GameObject*>(&o);
  for (const auto& child : o.children())
    if (auto* found = FindNamed(*child, name)) return found;
  return nullptr;
}

}  // namespace

namespace {
struct Registries {
  std::map<std::string, engine::Ref<engine::GameObject>> holders;
  std::map<std::string, engine::Ref<SingletonObject>> objects;
};
Registries& TheRegistries() {
  // Mutable static: the holder objects and the singleton behaviours under them, by name; the
  // references read null once their objects are gone, so a new engine starts with none alive.
  static Registries registries;
  return registries;
}
}  // namespace

std::map<std::string, engine::Ref<engine::GameObject>>& SingletonBase::_singletonManagerList() {
  return TheRegistries().holders;
}

std::map<std::string, engine::Ref<SingletonObject>>& SingletonBase::_singletonObjectList() {
  return TheRegistries().objects;
}

engine::GameObject* SingletonBase::FindAndCreateManager(const std::string& name, bool keep) {
  auto* eng = engine::Engine::Current();
  if (!eng) {
    engine::Log::Error("[SingletonBase] FindAndCreateManager('{}'): no engine is running", name);
    return nullptr;
  }
  const std::string full = keep ? name + kKeepSuffix : name;
  const std::string key = Lower(full);
  auto& holders = _singletonManagerList();
  // With keep set, "SingletonManager" is looked up here as "singletonmanager[keep]"; the scene
  // search below compares the name with its case intact.
  if (auto it = holders.find(key); it != holders.end() && it->second) return it->second.get();

  engine::GameObject* holder = nullptr;
  for (const auto& root : eng->roots())
    if ((holder = FindNamed(*root, full))) break;
  if (!holder) {
    holder = eng->CreateObject(full);
    if (keep) eng->DontDestroyOnLoad(holder);
  }
  // Entered before activation, so code woken by SetActive that asks for the same holder finds this
  // one.
  holders[key] = holder;
  if (!holder->activeSelf()) holder->SetActive(true);
  return holder;
}

SingletonObject* SingletonBase::FindRegistered(const std::string& type_name) {
  auto& list = _singletonObjectList();
  auto it = list.find(type_name);
  return it == list.end() ? nullptr : it->second.get();
}

void SingletonBase::Register(const std::string& type_name, SingletonObject* object, bool replace) {
  // operator[] adds an empty entry for an unknown name, which the test below then fills even
  // without replace.
  auto& entry = _singletonObjectList()[type_name];
  if (replace || !entry) entry = object;
}

}  // namespace pqutil
