// SplitterScript and SplitterPart: the dig debris, a burst of soil crumbs where a cut took soil
// away. Digging instantiates the template "Splitter" at the cut and calls Init(amount, radius);
// the crumbs spread over the cut's radius, wear the run's sand texture and shrink away over one
// random lifetime of 1 to 2 s, after which the burst is gone.
//
// Template: a root with SplitterScript whose "part" names its one crumb (a child with
// SplitterPart and a renderer); the other crumbs are copies of it.
#pragma once

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/level/level_links.h"

namespace Kavro {

class SplitterPart : public engine::Component {
  KAVRO_COMPONENT(SplitterPart)
 public:
  float size = 0;
  float lifeTime = 0;
  engine::Ref<engine::Renderer> renderer;  // null: the part's own renderer

  void Fields(engine::FieldIO& io) override { io("renderer", renderer); }
  void Init(float size, float lifeTime);
  void Update() override;

  bool running() const { return running_; }
  float elapsed() const { return elapsed_; }

 private:
  bool running_ = false;
  float elapsed_ = 0;
};

class SplitterScript : public SandBurstLink {
  KAVRO_COMPONENT(SplitterScript)
 public:
  engine::Ref<SplitterPart> part;  // the template crumb

  void Fields(engine::FieldIO& io) override { io("part", part); }
  void Init(int amount, float radius) override;
  float lifeTime() const { return life_; }

 private:
  float life_ = 0;
};

}  // namespace Kavro
