#include "screens/hint_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/ports/ad_service.h"
#include "screens/play_hud.h"

namespace Kavro {

void HintButton::Fields(engine::FieldIO& io) {
  io("count", count)("notice", notice)("noticePanel", noticePanel);
}

void HintButton::Start() {
  if (noticePanel) noticePanel->SetActive(false);
  // A hint asked for before the reload starts with play, before the level's first step, where a
  // recording starts too; the HUD above has started play by now when the run had begun it.
  if (auto* gm = GameManager::Current(); gm && gm->playTaps > 0) TakePendingHint(*gm);
  RefreshCount();
}

void HintButton::TakePendingHint(GameManager& gm) {
  if (pendingChecked_ || !gm.playerData) return;
  pendingChecked_ = true;
  if (auto* context = LevelContext::Current(); context && context->TakeHintRequest()) PlayHint(gm);
}

bool HintButton::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "HintTapped") return false;
  HintTapped();
  return true;
}

void HintButton::Update() {
  if (auto* gm = GameManager::Current()) TakePendingHint(*gm);
  if (noticeLeft_ > 0) {
    noticeLeft_ -= engine::Time::deltaTime();
    if (noticeLeft_ <= 0 && noticePanel) noticePanel->SetActive(false);
  }
  RefreshCount();
}

void HintButton::RefreshCount() {
  auto* gm = GameManager::Current();
  if (!count || !gm || !gm->playerData) return;
  count->text = std::to_string(gm->playerData->solutions);
}

void HintButton::Say(const char* text) {
  engine::Log::Info("hint: {}", text);
  if (notice) notice->text = text;
  if (noticePanel) noticePanel->SetActive(true);
  noticeLeft_ = kNoticeSeconds;
}

std::string HintButton::noticeText() const {
  return notice && noticePanel && noticePanel->activeSelf() ? notice->text : std::string();
}

void HintButton::HintTapped() {
  auto* gm = GameManager::Current();
  if (!gm || !gm->playerData || gm->isPlayingSolution) return;
  std::string error;
  if (!gm->LoadLevelSolution(&error)) {
    Say(kNoHint);
    return;
  }
  if (gm->playerData->solutions > 0) {
    gm->playerData->AddSolutions(-1);
    StartHint();
    return;
  }
  engine::Ref<HintButton> self(this);
  AdService::Current().ShowRewardedVideoAd([self](bool earned, const std::string&) {
    if (!self) return;
    if (!earned) {
      self->Say(kNoVideo);
      return;
    }
    self->StartHint();
  });
}

void HintButton::PlayHint(GameManager& gm) {
  // A level loaded again after the first play of the run starts play by itself.
  if (gm.playTaps == 0) {
    if (auto* hud = dynamic_cast<PlayHud*>(gm.canvas.get()))
      hud->FadeTapped();
    else
      gm.PlayButtonTapped();
  }
  if (!gm.HintButtonTapped(true)) Say(kNoHint);
}

void HintButton::StartHint() {
  auto* gm = GameManager::Current();
  if (!gm) return;
  if (gm->playTaps == 0) {
    PlayHint(*gm);
    return;
  }
  // Balls in play and soil dug cannot be put back in place: the level starts over for the hint.
  if (auto* context = LevelContext::Current()) context->RequestHintAfterReload();
  engine::Engine::Get().LoadScene(engine::Engine::Get().activeScene().build_index);
}

}  // namespace Kavro
