// SingleInstance<T>: the one live behaviour of type T in the running engine, for the controllers
// the game has one of by design (the settings screen, the HUD manager, the shop shelf). The slot
// lives in the engine, not in a static: a behaviour claims it when it wakes, it reads null once
// that behaviour is destroyed, and a fresh engine (a new session, the next test) starts empty.
//
//   class SettingsView : public engine::Component {
//     static constexpr engine::SingleInstance<SettingsView> instance{};
//     void Awake() override { instance = this; }
//   };
//   if (auto* settings = SettingsView::instance.get()) ...
//
// Without a running engine every read is null and a claim is dropped. Main thread only.
#pragma once

#include "engine/core/engine.h"

namespace engine {

template <class T>
class SingleInstance {
 public:
  constexpr SingleInstance() = default;

  T* get() const {
    const Engine* eng = Engine::Current();
    return eng ? static_cast<T*>(eng->SingleInstanceOf(typeid(T))) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  // Claims the slot for `t` (null empties it).
  const SingleInstance& operator=(T* t) const {
    if (Engine* eng = Engine::Current()) eng->SetSingleInstance(typeid(T), t);
    return *this;
  }
  void reset() const { *this = nullptr; }
};

}  // namespace engine
