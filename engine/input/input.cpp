/*
 * Static front for game code over the running engine's InputModule. Each call looks the module up
 * afresh and keeps nothing here, so answers follow a change of current engine; without a module,
 * the reads fall back to neutral values.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

namespace engine {

int Input::touchCount() {
  const InputModule* m = InputModule::Current();
  return m ? static_cast<int>(m->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  const InputModule* m = InputModule::Current();
  // The range test comes before the cast to size_t below, where a negative index would turn into a
  // huge one.
  if (!m || index < 0 || index >= static_cast<int>(m->touches().size())) {
    Log::Error("Input::GetTouch({}): there are {} touches this frame; read touchCount first", index,
               touchCount());
    return {-1, {}, {}, 0, TouchPhase::Canceled};
  }
  return m->touches()[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() {
  const InputModule* m = InputModule::Current();
  return m ? m->touches() : std::vector<Touch>{};
}

Vec3 Input::mousePosition() {
  const InputModule* m = InputModule::Current();
  return m ? Vec3{m->pointerPosition(), 0} : Vec3{};
}

bool Input::GetMouseButton(int button) {
  const InputModule* m = InputModule::Current();
  return m && m->buttonHeld(button);
}

bool Input::GetMouseButtonDown(int button) {
  const InputModule* m = InputModule::Current();
  return m && m->buttonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputModule* m = InputModule::Current();
  return m && m->buttonUp(button);
}

bool Input::multiTouchEnabled() {
  const InputModule* m = InputModule::Current();
  // Without a module this answers true, the same as the module's own default.
  return !m || m->multiTouchEnabled;
}

void Input::SetMultiTouchEnabled(bool on) {
  // Without a module the setting is dropped silently, so set it once the module exists.
  if (InputModule* m = InputModule::Current()) m->multiTouchEnabled = on;
}

bool Input::IsPointerOverUI(int pointer_id) {
  const InputModule* m = InputModule::Current();
  return m && m->IsPointerOverUI(pointer_id);
}

void Input::SetPointerOverUIHook(PointerOverUIHook hook) {
  // The hook lives in the module, so one installed before the module is constructed must be
  // installed again.
  if (InputModule* m = InputModule::Current())
    m->SetPointerOverUIHook(std::move(hook));
  else
    Log::Warning("Input::SetPointerOverUIHook: the engine has no input module yet; hook not kept");
}

}  // namespace engine
