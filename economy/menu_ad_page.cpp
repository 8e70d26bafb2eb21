/*
 * Passes web addresses to the session's URL opener and runs a panel that hides on waking and
 * answers two button messages.
 */
#include "economy/menu_ad_page.h"

#include "engine/core/log.h"
#include "game/ports/game_services.h"
#include "game/ports/url_opener.h"

namespace Kavro {

void OpenURL(const std::string& url) {
  if (url.empty()) {
    engine::Log::Warning("OpenURL: no address to open");
    return;
  }
  GameServices::Current().urls->Open(url);
}

void MenuAdPage::Fields(engine::FieldIO& io) {
  io("MenuAdImg", MenuAdImg)("CloseBtn", CloseBtn)("url", url);
}

void MenuAdPage::Awake() {
  instance = this;
  gameObject().SetActive(false);
}

void MenuAdPage::OnDestroy() {
  // Only the registered panel clears the reference, so destroying another one leaves it in place.
  if (instance.get() == this) instance.reset();
}

bool MenuAdPage::OnMessage(std::string_view name, const engine::MessageArg& /*arg*/) {
  if (name == "Openad") {
    Openad();
    return true;
  }
  if (name == "Close") {
    Close();
    return true;
  }
  return false;
}

}  // namespace Kavro
