// MenuAdPage: the cross-promotion panel. It hides itself when it wakes; no promotion content is
// loaded in this game, so it stays hidden unless a scene opens it. Its buttons open `url` in the
// system browser (Openad) and hide the panel (Close).
//
// OpenURL hands a page to the session's URL opener (game/ports/url_opener.h): the desktop's opens
// the system browser; headless runs and tests log the request and open nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"

namespace Kavro {

// Hands `url` to the system browser; an empty url is logged and opens nothing.
void OpenURL(const std::string& url);

class MenuAdPage : public engine::Component {
  KAVRO_COMPONENT(MenuAdPage)
 public:
  // The live MenuAdPage, found by type: one by the game's design.
  static constexpr engine::SingleInstance<MenuAdPage> instance{};

  std::shared_ptr<engine::Sprite> MenuAdImg;
  engine::Ref<engine::GameObject> CloseBtn;
  bool portraitloaded = false, iconLoaded = false, LandscapeLoaded = false;
  std::string url;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Openad() { OpenURL(url); }
  void Close() { gameObject().SetActive(false); }
};

}  // namespace Kavro
