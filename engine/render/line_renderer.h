// LineRenderer: a polyline through its positions, drawn as a strip whose width runs from
// startWidth to endWidth and colour from startColor to endColor along it (the hint path).
// Positions are world points when useWorldSpace is set, else points in the object's space.
//
// Scene fields: "positions", "startWidth", "endWidth", "widthMultiplier", "startColor",
// "endColor", "useWorldSpace", "loop", plus Renderer's.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  KAVRO_COMPONENT(LineRenderer)
 public:
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin, or drops points from the end; a negative count reads as 0.
  void SetPositionCount(int n);
  // Out-of-range indices are logged and ignored (reads give the origin).
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  const std::vector<Vec3>& positions() const { return positions_; }

  void Fields(FieldIO& io) override;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace engine
