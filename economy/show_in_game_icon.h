// ShowInGameIcon: the in-game cross-promotion icon. Each time it is enabled it shows a random
// icon of LevelResumeService's promotion lists when LevelResumeService exists and reports its icons
// loaded; this game loads none, so the icon hides itself. A tap opens the icon's link in the system
// browser.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class ShowInGameIcon : public engine::Component {
  KAVRO_COMPONENT(ShowInGameIcon)
 public:
  engine::Ref<engine::SpriteRenderer> spr;
  std::shared_ptr<engine::Sprite> loadedsprite;
  std::string loadedlink;
  engine::Ref<engine::Image> thisimage;

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
  void OnButtonClick();
};

}  // namespace Kavro
