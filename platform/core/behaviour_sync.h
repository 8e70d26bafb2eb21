// BehaviourSync: the base behaviour of the utility library's services. It gives every instance a
// process-wide index, splits start-up into a pre-initialisation and an initialisation hook, and
// owns a SyncHandlerManager that runs callbacks from other threads on the main thread.
//
// Start-up counter (`initializeCount()`):
//   -1  constructed
//    0  pre-initialised (ProcessPreInitialize ran OnPreInitialize)
//    1  initialised (ProcessInitialize ran OnInitialize), during the same wake
//   2+  later initialisation requests (the start adds one); they call no hook
// Derived classes put their set-up in OnPreInitialize and OnInitialize and return false to signal
// failure; the base logs nothing and carries on, the flag is for the caller.
//
// Derived behaviours that override Awake, Start or Update call the base version first, or the
// hooks and the queue stop being served.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "platform/core/sync_handler_manager.h"

namespace pqutil {

class BehaviourSync : public engine::Component {
 public:
  ~BehaviourSync() override = default;

  // Pre-initialises when nothing has yet (counter below 0); always true.
  virtual bool Initialize();
  // Counter to 0, then OnPreInitialize.
  virtual void ProcessPreInitialize();
  // Counter up by one; the first time it reaches 1, OnInitialize.
  virtual void ProcessInitialize();
  virtual bool OnPreInitialize() { return true; }
  virtual bool OnInitialize() { return true; }

  void Awake() override;
  void Start() override;
  void Update() override;

  int32_t baseIndex() const { return _baseIndex; }
  int32_t initializeCount() const { return _countMethodInitializeCalled; }
  SyncHandlerManager& syncHandlerManager() { return _syncHandlerManager; }
  // The last index handed out; 0 before the first BehaviourSync is made.
  static int32_t lastBaseIndex() { return _lastBaseIndex.load(); }

  // The first or every live scene object carrying a behaviour whose type name is `type_name`
  // (the most derived class), inactive ones included.
  static engine::GameObject* FindObjectInActive(std::string_view type_name);
  static std::vector<engine::GameObject*> FindAllObjects(std::string_view type_name);
  // The same by C++ type (derived classes match too), returning the behaviours.
  template <class T>
  static T* FindObjectInActive() {
    auto* eng = engine::Engine::Current();
    return eng ? eng->FindObjectOfType<T>(true) : nullptr;
  }
  template <class T>
  static std::vector<T*> FindAllObjects() {
    auto* eng = engine::Engine::Current();
    return eng ? eng->FindObjectsOfType<T>(true) : std::vector<T*>{};
  }

 protected:
  BehaviourSync();

 private:
  // Started on wake: its first step initialises, the next one (a frame later) ends once the
  // counter is above 0.
  engine::Routine InitializeRoutine();

  // Mutable static: numbers sync behaviours across threads, one sequence per process.
  static std::atomic<int32_t> _lastBaseIndex;
  int32_t _baseIndex;
  int32_t _countMethodInitializeCalled = -1;
  SyncHandlerManager _syncHandlerManager;
};

}  // namespace pqutil
