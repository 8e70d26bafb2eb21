// Button: a clickable interface element. A click (press and release over the button, no drag)
// calls, in order, every listener added in code and then every scene-set call.
//
// Scene-set calls are written in a template as
//   "onClick": [{"target": "GameLevel/UI", "method": "FadeTapped"}]
// and sent as the message `method` to the target object's behaviours (GameObject::SendMessage),
// so a screen behaviour hears its buttons by answering that message in OnMessage. A click that
// reaches no receiver is logged, so a misspelt method name does not fail silently.
//
// Every click plays `clickSound` (the clip "button" unless the scene names another, or null for
// a silent button) once in the effects group, so the Sound switch governs it.
//
// Scene fields: "interactable", "onClick", "clickSound".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {

struct ButtonCall {
  Ref<GameObject> target;
  std::string method;
  void Fields(FieldIO& io) { io("target", target)("method", method); }
};

class Button : public Component, public IPointerClickHandler {
  KAVRO_COMPONENT(Button)
 public:
  bool interactable = true;
  std::vector<ButtonCall> onClick;
  std::shared_ptr<AudioClip> clickSound = AudioClips::Get(kDefaultClickSound);
  static constexpr const char* kDefaultClickSound = "button";

  void Fields(FieldIO& io) override {
    io("interactable", interactable)("onClick", onClick)("clickSound", clickSound);
  }

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // What a click does; also for code that presses the button itself (keyboard back, tests).
  void Click();
  void OnPointerClick(const PointerEventData&) override;
  int clickCount() const { return click_count_; }

 private:
  std::vector<std::function<void()>> listeners_;
  int click_count_ = 0;
};

}  // namespace engine
