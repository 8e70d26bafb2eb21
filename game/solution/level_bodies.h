// LevelBodies: the moving bodies of a level as a recorded solution names them. Balls are the
// rigid bodies under the balls parent, obstacles those under the obstacles parent, each numbered
// in depth-first scene order; static bodies take no part. A level rebuilt from the same scene
// numbers them the same way, which is what lets a recording made in one run play in another.
//
// The game manager uses it for the three things a solution needs from the level's bodies:
//   freeze / thaw  pausing physics takes the bodies out of the simulation (their velocities are
//                  kept and come back on thaw), so nothing moves while a dig is made or traced
//   record         a frame gets one pose entry for every body that moved 0.01 or more since its
//                  last recorded pose
//   follow         a replayed entry checks the body it names against its recorded pose and puts
//                  it back there when it strayed; an index naming none is ignored
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/solution/solution_playback.h"

namespace Kavro {

class LevelBodies {
 public:
  // Movement below which a body records no new pose.
  static constexpr float kMinMove = 0.01f;

  // Lists the bodies under both parents (either may be null) and takes their poses as recorded.
  void Collect(engine::GameObject* ballsParent, engine::GameObject* obstaclesParent);
  void Clear();

  void Freeze();
  void Thaw();
  bool frozen() const { return frozen_; }

  void RecordChanges(SolutionPlaybackFrame& frame);
  // Puts the body the entry names on the entry's pose when it stands more than `tolerance` away
  // from it, keeping its velocity. True when the entry named a body and it had to be moved.
  bool Follow(const SolutionPlayback& entry, float tolerance);

  // The body an entry names; null when there is none (or it is gone).
  engine::Rigidbody2D* Find(PlaybackItem item, int index) const;
  int count(PlaybackItem item) const;

 private:
  struct Body {
    engine::Ref<engine::Rigidbody2D> body;
    engine::Vec2 lastPos;
  };
  static void ListUnder(engine::GameObject* parent, std::vector<Body>& out);
  std::vector<Body>& List(PlaybackItem item) {
    return item == PlaybackItem::ball ? balls_ : obstacles_;
  }
  const std::vector<Body>& List(PlaybackItem item) const {
    return item == PlaybackItem::ball ? balls_ : obstacles_;
  }

  std::vector<Body> balls_, obstacles_;
  bool frozen_ = false;
};

}  // namespace Kavro
