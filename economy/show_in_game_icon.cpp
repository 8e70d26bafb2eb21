#include "economy/show_in_game_icon.h"

#include "economy/level_resume_service.h"
#include "economy/menu_ad_page.h"
#include "engine/core/engine.h"

namespace Kavro {

void ShowInGameIcon::Fields(engine::FieldIO& io) {
  io("spr", spr)("loadedsprite", loadedsprite)("loadedlink", loadedlink)("thisimage", thisimage);
}

void ShowInGameIcon::OnEnable() {
  LevelResumeService* ads = LevelResumeService::instance.get();
  // The link list is the one the icon opens; without a link per picture there is nothing to show.
  if (!ads || !ads->IconLoaded || ads->Iconlist.empty() ||
      ads->IconToList.size() < ads->Iconlist.size()) {
    gameObject().SetActive(false);
    return;
  }
  const int n = static_cast<int>(ads->Iconlist.size());
  const auto i = static_cast<size_t>(engine::Engine::Get().random().Range(0, n));
  loadedlink = ads->IconToList[i];
}

bool ShowInGameIcon::OnMessage(std::string_view name, const engine::MessageArg& /*arg*/) {
  if (name != "OnButtonClick") return false;
  OnButtonClick();
  return true;
}

void ShowInGameIcon::OnButtonClick() {
  OpenURL(loadedlink);
}

}  // namespace Kavro
