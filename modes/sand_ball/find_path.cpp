/*
 * Runs an A* search over a grid of cells every frame and moves the object while its goal is within
 * range. Update hands both positions to FindingPath, which leaves its result in way and in the
 * grid, and then Move takes one step. The path consists of pointers into the grid's own nodes, so
 * it holds only while those nodes stay in place.
 */
#include "modes/sand_ball/find_path.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace Kavro {

using engine::Vec3;

void FindPath::Start() {
  auto& eng = engine::Engine::Get();
  player = &gameObject();
  EndPoint = eng.FindWithTag("Furit");
  if (auto* holder = eng.Find("A*")) grid = holder->GetComponent<PathGrid>();
  way.clear();
}

void FindPath::OnDestroy() {
  way.clear();
}

void FindPath::Update() {
  if (!player || !EndPoint || !grid) return;
  FindingPath(player->transform().position(), EndPoint->transform().position());
  Move();
}

// Cost of the shortest walk over open cells: diagonals cover the smaller offset, straight steps
// the rest. Offsets of 5 and 2 give 14 * 2 + 10 * 3 = 58.
int FindPath::GetDistance(const Node& a, const Node& b) {
  const int dx = std::abs(a._gridX - b._gridX);
  const int dy = std::abs(a._gridY - b._gridY);
  return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

// If the target can't be reached, the open list runs dry and way keeps its previous content.
void FindPath::FindingPath(Vec3 StarPos, Vec3 EndPos) {
  if (!grid) return;
  Node* start = grid->GetFromPos(StarPos);
  Node* target = grid->GetFromPos(EndPos);
  if (!start || !target) return;

  std::vector<Node*> open{start};
  std::unordered_set<Node*> closed;
  while (!open.empty()) {
    size_t best = 0;
    for (size_t k = 1; k < open.size(); ++k) {
      if (open[k]->fCost() < open[best]->fCost() ||
          (open[k]->fCost() == open[best]->fCost() && open[k]->hCost < open[best]->hCost))
        best = k;
    }
    Node* current = open[best];
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    closed.insert(current);
    if (current == target) {
      GeneratePath(start, target);
      return;
    }
    for (Node* n : grid->GetNeibourhood(*current)) {
      if (!n->_canWalk || closed.count(n)) continue;
      const int cost = current->gCost + GetDistance(*current, *n);
      const bool isOpen = std::find(open.begin(), open.end(), n) != open.end();
      // Nodes keep their costs between searches, so one that is not open takes the new values
      // whatever its old gCost says.
      if (cost < n->gCost || !isOpen) {
        n->gCost = cost;
        n->hCost = GetDistance(*n, *target);
        n->parent = current;
        if (!isOpen) open.push_back(n);
      }
    }
  }
}

void FindPath::GeneratePath(Node* start, Node* end) {
  std::vector<Node*> path;
  // Parents always point to nodes closed earlier in this search, so the walk ends at the start;
  // the bound only guards against a grid changed under the search.
  const size_t limit = grid->nodes.size() * (grid->nodes.empty() ? 0 : grid->nodes[0].size());
  for (Node* n = end; n && n != start && path.size() <= limit; n = n->parent) path.push_back(n);
  grid->path = path;
  way = path;
}

void FindPath::Move() {
  if (!player) return;
  engine::Transform& t = player->transform();
  if (startAndEndDistance > 5 && startAndEndDistance <= 20 && !way.empty()) {
    const Vec3 goal = way[0]->_worldPos;
    const Vec3 d = goal - t.position();
    if (d.xy().sqrLength() > 0)
      t.SetEulerAngles(Vec3{0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg});
    distance = Vec3::Distance(t.position(), goal);
    const float step = kSpeed * engine::Time::deltaTime();
    // Landing on the goal when it is within one step also keeps a zero distance out of the
    // division.
    t.SetPosition(distance <= step ? goal : t.position() + d / distance * step);
    if (distance < 0.1f && idex < static_cast<int>(way.size())) ++idex;
  }
  // Measured after the move, so the range test above sees the previous frame's value; it starts at
  // 0, which holds the object still on the first frame.
  if (EndPoint)
    startAndEndDistance = Vec3::Distance(t.position(), EndPoint->transform().position());
}

void FruitFollower::Update() {
  if (!furit) return;
  destination = furit->transform().position();
  hasDestination = true;
}

Vec3 FruitPosition::GetFuritPos() {
  furitPos = transform().position();
  return furitPos;
}

}  // namespace Kavro
