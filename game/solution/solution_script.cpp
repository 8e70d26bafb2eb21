/*
 * Turns a list of drag points and a start index into a drawing of dots, line points, a line and
 * two markers. UpdateArrow1 takes the old drawing down through CleanUp, lets HintPath build the
 * new path and then fills the scene from it. Copies of both templates share one list, and their
 * parent object is what tells dots from line points when the positions are read back.
 */
#include "game/solution/solution_script.h"

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"
#include "game/solution/hint_path.h"

namespace Kavro {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

void SolutionScript::Fields(engine::FieldIO& io) {
  io("startPrefab", startPrefab)("endPrefab", endPrefab)("dotPrefab", dotPrefab);
  io("line", line)("startTRN", startTRN)("endTRN", endTRN)("linePointPrefab", linePointPrefab);
}

void SolutionScript::Awake() {
  // The drawing changes only when the manager asks; there is nothing to do per frame. A
  // disabled behaviour does not start, so the markers are hidden here as well.
  SetEnabled(false);
  CleanUp(true);
}

void SolutionScript::Start() {
  CleanUp(true);
}

// Setting lastDragIndex back to -1 makes the next UpdateArrow1 draw again, even for the index that
// was on screen before.
void SolutionScript::CleanUp(bool reset) {
  for (auto& obj : objects)
    if (obj) {
      obj->SetActive(false);
      Engine::Get().Destroy(obj.get());
    }
  objects.clear();
  lastDragIndex = -1;
  if (reset && line)
    if (auto* lr = line->GetComponent<engine::LineRenderer>()) lr->SetPositionCount(0);
  if (startTRN) startTRN->SetActive(false);
  if (endTRN) endTRN->SetActive(false);
}

void SolutionScript::UpdateArrow1(const std::vector<DragPos>& dragList, int fromIndex) {
  // Only the index is compared, so another dragList with the same fromIndex is not drawn unless
  // CleanUp runs in between.
  if (fromIndex == lastDragIndex) return;
  CleanUp(false);
  const auto path = HintPath::Build(dragList, fromIndex);
  if (!path) {
    // Remembering the index keeps Build from running again on every call. The list of objects is
    // empty by now, so showing() stays false.
    lastDragIndex = fromIndex;
    return;
  }
  if (line) line->SetActive(true);

  if (startTRN) {
    startTRN->transform().SetPosition(Vec3(path->start, zPos));
    startTRN->SetActive(true);
  }
  // Without an end point the end marker stays hidden, as CleanUp left it.
  if (endTRN && path->end) {
    endTRN->transform().SetPosition(Vec3(*path->end, zPos));
    endTRN->transform().SetEulerAngles(Vec3(0, 0, path->endAngle));
    endTRN->SetActive(true);
  }
  auto& eng = Engine::Get();
  if (dotPrefab)
    for (Vec2 p : path->dots)
      objects.emplace_back(
          eng.Instantiate(*dotPrefab, Vec3(p, zPos), engine::Quat::Identity(), &transform()));
  std::vector<Vec3> linePositions;
  for (Vec2 p : path->linePoints) {
    linePositions.emplace_back(p, zPos);
    if (linePointPrefab && line)
      objects.emplace_back(eng.Instantiate(*linePointPrefab, Vec3(p, zPos),
                                           engine::Quat::Identity(), &line->transform()));
  }
  if (line)
    if (auto* lr = line->GetComponent<engine::LineRenderer>())
      lr->SetPositions(std::move(linePositions));
  // This has to come after CleanUp, which resets the index to -1.
  lastDragIndex = fromIndex;
}

std::vector<Vec2> SolutionScript::DotPositions() const {
  std::vector<Vec2> out;
  for (const auto& obj : objects)
    if (obj && obj->live() && dotPrefab && obj->transform().parent() == &transform())
      out.push_back(obj->transform().position().xy());
  return out;
}

std::vector<Vec2> SolutionScript::LinePositions() const {
  std::vector<Vec2> out;
  if (!line) return out;
  for (const auto& obj : objects)
    if (obj && obj->live() && obj->transform().parent() == &line->transform())
      out.push_back(obj->transform().position().xy());
  return out;
}

Vec2 SolutionScript::startPosition() const {
  return startTRN ? startTRN->transform().position().xy() : Vec2{};
}

bool SolutionScript::startShown() const {
  return startTRN && startTRN->activeSelf();
}

bool SolutionScript::endShown() const {
  return endTRN && endTRN->activeSelf();
}

}  // namespace Kavro
