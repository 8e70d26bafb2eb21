#include "engine/ui/button.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

void Button::Click() {
  ++click_count_;
  if (AudioSystem* audio = AudioSystem::Current(); audio && clickSound)
    audio->PlayOneShot(clickSound, 1.0f);
  // A listener may add or remove listeners; call the ones present when the click came.
  auto listeners = listeners_;
  for (auto& fn : listeners)
    if (fn) fn();
  for (const ButtonCall& call : onClick) {
    if (!call.target || call.method.empty()) continue;
    if (call.target->SendMessage(call.method) == 0)
      Log::Warning("[Button] {}: no behaviour of {} answers {}", name(), call.target->name(),
                   call.method);
  }
}

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable) Click();
}

}  // namespace engine
