// AdNotice: a short line over the game (templates/AdNotice.json), for what the ad layer has to
// tell the player, such as "No video is ready" when a rewarded video was asked for and none has
// loaded. It stays kSeconds (real time) and survives scene loads; a new line replaces the old.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class AdNotice : public engine::Component {
  KAVRO_COMPONENT(AdNotice)
 public:
  static constexpr const char* kTemplate = "AdNotice";
  static constexpr float kSeconds = 2.5f;
  static constexpr engine::SingleInstance<AdNotice> instance{};

  engine::Ref<engine::Text> label;

  // Shows `text`, making the notice first when there is none; logged either way.
  static void Say(const std::string& text);
  // The line on screen now, "" when none.
  static std::string Showing();

  void Fields(engine::FieldIO& io) override { io("label", label); }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float left_ = 0;
};

}  // namespace Kavro
