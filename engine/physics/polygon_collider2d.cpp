#include "engine/physics/polygon_collider2d.h"

#include "engine/physics/physics_geometry.h"

namespace engine {

void PolygonCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io("paths", paths_, kWorldSpan);
  if (io.reading()) {
    std::vector<Vec2> first;
    bool had = !paths_.empty();
    if (had) first = paths_[0];
    io("points", first, kWorldSpan);
    if (!first.empty() || had) {
      if (paths_.empty()) paths_.resize(1);
      paths_[0] = std::move(first);
    }
  }
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
  static const std::vector<Vec2> kEmpty;
  if (index < 0 || index >= pathCount()) return kEmpty;
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
  if (index < 0) return;
  if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
  paths_[static_cast<size_t>(index)] = std::move(points);
  Rebuild();
}

void PolygonCollider2D::SetPathCount(int count) {
  paths_.resize(static_cast<size_t>(count < 0 ? 0 : count));
  Rebuild();
}

void PolygonCollider2D::SetPaths(const std::vector<std::vector<Vec2>>& paths) {
  paths_.resize(paths.size());
  // Assigned in place, so the paths' storage is reused from cut to cut.
  for (size_t i = 0; i < paths.size(); ++i) paths_[i].assign(paths[i].begin(), paths[i].end());
  Rebuild();
}

bool PolygonCollider2D::EnclosesPoint(b2Vec2 body_point) const {
  if (loop_count_ == 0 || body_point.x < loop_bounds_.lowerBound.x ||
      body_point.y < loop_bounds_.lowerBound.y || body_point.x > loop_bounds_.upperBound.x ||
      body_point.y > loop_bounds_.upperBound.y)
    return false;
  for (size_t i = 0; i < loop_count_; ++i)
    if (physics_geometry::PointInOutline(loops_[i], body_point)) return true;
  return false;
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame) {
  thread_local std::vector<physics_geometry::ConvexPiece> pieces;
  loop_count_ = 0;
  const bool as_chain = frame.static_body && !isTrigger();
  const Vec2 o = offset();
  for (size_t pi = 0; pi < paths_.size(); ++pi) {
    const auto& path = paths_[pi];
    if (path.empty()) continue;
    raw_.clear();
    for (Vec2 p : path) raw_.push_back(frame.Point(o + p));
    if (loops_.size() <= loop_count_) loops_.emplace_back();
    std::vector<b2Vec2>& clean = loops_[loop_count_];
    std::string why;
    if (!physics_geometry::CleanClosedOutline(raw_, clean, &why)) {
      Refuse(pi == 0 ? "points" : "paths", "path " + std::to_string(pi) + ": " + why);
      continue;
    }
    if (as_chain) {
      b2ChainShape chain;
      chain.CreateLoop(clean.data(), static_cast<int32>(clean.size()));
      Add(chain);
      if (loop_count_ == 0) loop_bounds_ = {clean.front(), clean.front()};
      for (b2Vec2 v : clean) {
        loop_bounds_.lowerBound = b2Min(loop_bounds_.lowerBound, v);
        loop_bounds_.upperBound = b2Max(loop_bounds_.upperBound, v);
      }
      ++loop_count_;
      continue;
    }
    physics_geometry::ConvexPieces(clean, pieces);
    if (pieces.empty()) Refuse("points", "path " + std::to_string(pi) + " has no solid part");
    for (const auto& piece : pieces) {
      b2PolygonShape shape;
      if (physics_geometry::MakePolygonShape(piece, shape)) Add(shape);
    }
  }
}

}  // namespace engine
