// WinConfetti: paper confetti and a few gold stars over the level-complete panel, for as long as
// the panel is up. When the panel opens the pieces fly up from the screen's two lower corners,
// then flutter down across it; a piece that falls out at the bottom comes back in at the top, so
// the rain goes on until the panel closes. Burst() fires the corners again (the HUD calls it when
// the Next button appears). Each piece moves by a hash of its number and of the round, never by
// the game's random source, so a run stays the same with or without the panel; it runs on
// unscaled time and never takes a tap.
//
// On an object that fills the panel's parent (its rectangle is the area the pieces use), after
// the panel's other children: the pieces are drawn over them.
//
// Scene fields: "pieces" (60), "star" (the sprite of every fifth piece; none: all paper),
// "pieceSize" (paper size in canvas units, [22, 14]; a star is 1.6 times its width across).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace Kavro {

class WinConfetti : public engine::Component {
  KAVRO_COMPONENT(WinConfetti)
 public:
  static constexpr float kGravity = 1800;       // canvas units per second squared
  static constexpr float kFallSpeed = 320;      // the most a piece falls per second, fluttering
  static constexpr float kLaunchSpread = 0.5f;  // seconds over which a burst's pieces leave

  int pieces = 60;
  std::shared_ptr<engine::Sprite> star;
  engine::Vec2 pieceSize{22, 14};

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  void Update() override;

  void Burst();

 private:
  struct Piece {
    engine::Ref<engine::GameObject> object;
    engine::Vec2 pos, vel;  // from the rectangle's centre, canvas units
    float wait = 0;         // seconds until it leaves its corner
    float phase = 0, spin = 0;
    bool flying = false;
  };
  void MakePieces();
  void Launch(Piece& p, size_t k);
  void Rain(Piece& p, size_t k, engine::Vec2 area);
  void Show(const Piece& p, float t) const;
  engine::Vec2 Area() const;

  std::vector<Piece> pieces_;
  uint32_t round_ = 0;
  float clock_ = 0;
};

}  // namespace Kavro
