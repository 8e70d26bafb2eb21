/*
 * Takes a behaviour through its two start-up hooks and finds scene objects by type name. Wake,
 * start and explicit requests all go through one counter, which decides which hook is still due,
 * so they may arrive in varying order. Once start has run, each update serves the callback queue.
 */
#include "platform/core/behaviour_sync.h"

namespace pqutil {
namespace {

void CollectByTypeName(engine::GameObject& o, std::string_view type_name,
                       std::vector<engine::GameObject*>& out, bool first_only) {
  // With first_only, one hit ends the whole walk; a dead object also hides its children.
  if (!o.alive() || (first_only && !out.empty())) return;
  for (const auto& c : o.components())
    if (c->alive() && type_name == c->TypeName()) {
      out.push_back(&o);
      // One match is enough, so an object with two such components is listed once.
      break;
    }
  for (const auto& child : o.children()) CollectByTypeName(*child, type_name, out, first_only);
}

std::vector<engine::GameObject*> FindByTypeName(std::string_view type_name, bool first_only) {
  std::vector<engine::GameObject*> out;
  auto* eng = engine::Engine::Current();
  if (!eng) return out;
  for (const auto& root : eng->roots()) CollectByTypeName(*root, type_name, out, first_only);
  return out;
}

}  // namespace

std::atomic<int32_t> BehaviourSync::_lastBaseIndex{0};

// The atomic pre-increment gives the first instance 1 and keeps indices distinct across threads.
BehaviourSync::BehaviourSync() : _baseIndex(++_lastBaseIndex) {}

bool BehaviourSync::Initialize() {
  if (_countMethodInitializeCalled < 0) ProcessPreInitialize();
  return true;
}

void BehaviourSync::ProcessPreInitialize() {
  // Set before the hook runs, so a hook that calls Initialize does not enter pre-initialisation
  // again.
  _countMethodInitializeCalled = 0;
  OnPreInitialize();
}

void BehaviourSync::ProcessInitialize() {
  // Initialisation always follows pre-initialisation, even when asked for out of turn.
  if (_countMethodInitializeCalled < 0) ProcessPreInitialize();
  // Raised before the hook too: a request made inside OnInitialize takes the counter to 2 and
  // calls nothing.
  _countMethodInitializeCalled += 1;
  if (_countMethodInitializeCalled == 1) OnInitialize();
}

engine::Routine BehaviourSync::InitializeRoutine() {
  while (_countMethodInitializeCalled <= 0) {
    if (_countMethodInitializeCalled < 0) {
      ProcessPreInitialize();
      ProcessInitialize();
    }
    co_await engine::NextFrame{};
  }
}

void BehaviourSync::Awake() {
  // After an early Initialize the counter is 0, so wake does nothing and Start runs OnInitialize.
  if (_countMethodInitializeCalled >= 0) return;
  // An earlier behaviour's Awake may have deactivated the object, which refuses routines; the
  // initialisation still belongs to this wake.
  if (StartCoroutine(InitializeRoutine()) == 0 && _countMethodInitializeCalled < 0) {
    ProcessPreInitialize();
    ProcessInitialize();
  }
}

void BehaviourSync::Start() {
  ProcessInitialize();
  _syncHandlerManager.onStart();
}

void BehaviourSync::Update() {
  _syncHandlerManager.onUpdate();
}

engine::GameObject* BehaviourSync::FindObjectInActive(std::string_view type_name) {
  auto found = FindByTypeName(type_name, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<engine::GameObject*> BehaviourSync::FindAllObjects(std::string_view type_name) {
  return FindByTypeName(type_name, false);
}

}  // namespace pqutil
