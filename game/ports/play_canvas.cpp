/*
 * Turns level outcomes and bonus coins into calls on the virtual panel methods, which a derived
 * HUD overrides.
 */
#include "game/ports/play_canvas.h"

namespace Kavro {

PlayCanvas::~PlayCanvas() {
  if (auto* context = LevelContext::Current()) context->RemoveListener(*this);
}

void PlayCanvas::OnLevelOutcome(const LevelOutcome& outcome) {
  if (!alive()) return;
  const bool won = outcome.result == LevelResult::won;
  // `won` is copied because the outcome reference may be gone when the delayed call runs.
  Invoke(EndedByName(outcome.reason), kPanelDelay, [this, won] {
    if (won)
      ShowLevelComplete();
    else
      ShowLevelFailed();
    if (auto* context = LevelContext::Current()) context->MarkOutcomeShown();
  });
}

void PlayCanvas::OnBonusCoins(int coins) {
  const std::string figure = std::to_string(coins);
  // For 25 coins this passes "25" and "25×4"; the product is not worked out.
  ShowWinCoins(figure, figure + "\u00d7" + "4");
}

}  // namespace Kavro
