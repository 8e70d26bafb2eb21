// TRUCk: the truck of the sand-ball run, at the bottom of the level, that receives the sand
// balls. So far only what play start needs: the ball count begins when play starts.
#pragma once

#include "game/hooks/level_links.h"

namespace Kavro {

class TRUCk : public TruckLink {
  KAVRO_COMPONENT(TRUCk)
 public:
  static inline engine::Ref<TRUCk> instance;

  // Set once play has started the ball count of this level.
  bool ballCountStarted = false;

  void Awake() override;
  void OnDestroy() override;
  void StartBallCount() override;
};

}  // namespace Kavro
