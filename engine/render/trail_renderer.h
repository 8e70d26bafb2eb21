// TrailRenderer: a fading streak behind a moving object. The front end samples the object's world
// position each frame while emitting and drops samples older than `time` seconds; Clear() asks it
// to forget the samples it has (clearCount counts the requests, so it sees each one).
//
// Scene fields: "time", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance",
// "emitting", plus Renderer's.
#pragma once

#include <cstdint>

#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  KAVRO_COMPONENT(TrailRenderer)
 public:
  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  void Clear() { ++clear_count_; }
  uint64_t clearCount() const { return clear_count_; }

  void Fields(FieldIO& io) override {
    Renderer::Fields(io);
    io("time", time, Range{0.0f, 3600.0f})("startWidth", startWidth, kWorldLength)(
        "endWidth", endWidth, kWorldLength)("startColor", startColor)("endColor", endColor)(
        "minVertexDistance", minVertexDistance, kWorldLength)("emitting", emitting);
  }

 private:
  uint64_t clear_count_ = 0;
};

}  // namespace engine
