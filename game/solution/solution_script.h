// SolutionScript: draws the next dig of a hint as a dotted path with a start marker and an end
// marker (an arrow head), over a faint line through the recorded finger positions. The game
// manager calls UpdateArrow1 on every physics step of a playback while a dig waits to be traced
// and CleanUp when the dig is done, the playback ends or the level goes; the back button of the
// screen layer clears it too.
//
// The drawing is made of copies of two templates: one dot per thinned path point (HintPath)
// under this object, one line point per drag point under the line object. It is redrawn only
// when the traced drag index moves on, so a finger tracing the path eats the dots behind it.
//
// Scene fields: "dotPrefab", "linePointPrefab" (templates), "line" (an object with a
// LineRenderer), "startTRN", "endTRN" (the markers, children), "startPrefab", "endPrefab"
// (kept for the scene, not drawn from).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/solution/drag_pos.h"

namespace Kavro {

class SolutionScript : public engine::Component {
  KAVRO_COMPONENT(SolutionScript)
 public:
  // Depth of markers and dots: just in front of the soil, towards the camera.
  static constexpr float zPos = -0.7f;

  std::vector<engine::Ref<engine::GameObject>> objects;  // dots and line points of the drawing
  int lastDragIndex = -1;                                // -1 while nothing is drawn
  engine::Ref<engine::GameObject> startPrefab, endPrefab, dotPrefab, linePointPrefab;
  engine::Ref<engine::GameObject> line, startTRN, endTRN;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;

  // Draws `dragList` from drag point `fromIndex` on; nothing changes when that is what is drawn.
  void UpdateArrow1(const std::vector<DragPos>& dragList, int fromIndex);
  // Takes the drawing down and hides the markers; with `reset` the line is emptied too.
  void CleanUp(bool reset);

  // What is on screen: the dots in drawing order (the path a finger follows) and the markers.
  std::vector<engine::Vec2> DotPositions() const;
  // The line points in order: every recorded finger position still to be traced, the first
  // under the start marker.
  std::vector<engine::Vec2> LinePositions() const;
  engine::Vec2 startPosition() const;
  bool showing() const { return lastDragIndex >= 0 && !objects.empty(); }
  bool startShown() const;
  bool endShown() const;
};

}  // namespace Kavro
