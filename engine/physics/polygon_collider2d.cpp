/*
 * Turns the stored paths into Box2D fixtures. Both entry points, BuildShapes and ReshapeShapes,
 * run through Lay, which first cleans every outline, then matches old fixtures to unchanged
 * stretches, then adds what is still lacking. The cleaned outlines stay in loops_, where
 * EnclosesPoint searches the first loop_count_ of them. stretches_ must describe the fixtures now
 * in place, since the next reshape compares against it.
 */
#include "engine/physics/polygon_collider2d.h"

#include "engine/physics/physics_geometry.h"

#include <algorithm>
#include <cstring>

namespace engine {

// "points" is read after "paths" and wins for path 0. `first` starts as a copy of path 0, so if it
// is left alone the same path goes back. With neither field filled the list stays empty. Writing
// puts out "paths" only.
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

// The reference points into paths_, so a later SetPath or SetPathCount can leave it dangling; a
// bad index gives a shared empty path instead.
const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
  static const std::vector<Vec2> kEmpty;
  if (index < 0 || index >= pathCount()) return kEmpty;
  return paths_[static_cast<size_t>(index)];
}

// A negative index is ignored. Setting index 3 on a list of one path grows it to four; paths 1 and
// 2 are empty and Lay skips them.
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
  Reshape();
}

// The box around all loops turns away far points before the costlier edge walk. Loops are tested
// one by one, so a point inside two nested outlines still counts as enclosed.
bool PolygonCollider2D::EnclosesPoint(b2Vec2 body_point) const {
  if (loop_count_ == 0 || body_point.x < loop_bounds_.lowerBound.x ||
      body_point.y < loop_bounds_.lowerBound.y || body_point.x > loop_bounds_.upperBound.x ||
      body_point.y > loop_bounds_.upperBound.y)
    return false;
  for (size_t i = 0; i < loop_count_; ++i)
    if (physics_geometry::PointInOutline(loops_[i], body_point)) return true;
  return false;
}

namespace {

// Works on the bit pattern, so 0.0f and -0.0f hash differently although they compare equal; a
// stretch differing only in that is made anew.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// A multiply carries changes only towards higher bits; the shifts bring them back down.
uint64_t Mix(uint64_t h) {
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return h;
}

// Only x is multiplied before the two are joined, so swapping x and y gives a different input to
// Mix.
uint64_t PointHash(b2Vec2 p) {
  return Mix(Bits(p.x) * 0x9E3779B97F4A7C15ull ^ Bits(p.y));
}

// About one vertex in eight ends a stretch; which ones depends on the vertex alone.
bool EndsStretch(b2Vec2 p) {
  // The shift leaves the top three bits, a value from 0 to 7.
  return (PointHash(p) >> 61) == 0;
}

}  // namespace

// `loop` must not be empty; Lay passes only outlines longer than kStretchEdges.
void PolygonCollider2D::CutIntoStretches(const std::vector<b2Vec2>& loop) {
  const size_t n = loop.size();
  std::vector<size_t>& ends = stretch_ends_;
  ends.clear();
  for (size_t i = 0; i < n; ++i)
    if (EndsStretch(loop[i])) ends.push_back(i);
  if (ends.empty()) {
    // The lowest vertex (then the leftmost) is as independent of the list's start.
    size_t low = 0;
    for (size_t i = 1; i < n; ++i)
      if (loop[i].y < loop[low].y || (loop[i].y == loop[low].y && loop[i].x < loop[low].x)) low = i;
    ends.push_back(low);
  }
  for (size_t k = 0; k < ends.size(); ++k) {
    const size_t from = ends[k];
    // The last run wraps past the list's end: with ends 3 and 9 of 20 vertices, the runs are 3 to
    // 9 and 9 to 23, hence the modulo below.
    const size_t to = k + 1 < ends.size() ? ends[k + 1] : ends[0] + n;
    // A long run between two ends is laid in pieces of kStretchEdges edges from its start, so
    // the pieces too depend only on the run's own vertices.
    for (size_t a = from; a < to; a += kStretchEdges) {
      // A run of 40 edges gives pieces of 16, 16 and 8.
      const size_t b = std::min(to, a + kStretchEdges);
      Stretch& s = next_.emplace_back();
      s.key.reserve(b - a + 3);
      // Adding n keeps the unsigned index from wrapping below zero when a is 0.
      s.key.push_back(loop[(a + n - 1) % n]);
      for (size_t i = a; i <= b + 1; ++i) s.key.push_back(loop[i % n]);
      uint64_t h = 0xCBF29CE484222325ull;
      for (b2Vec2 v : s.key) h = Mix(h ^ PointHash(v));
      s.hash = h;
    }
  }
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame) {
  Lay(frame, nullptr);
}

void PolygonCollider2D::ReshapeShapes(const ShapeFrame& frame, std::vector<b2Fixture*>& previous) {
  Lay(frame, &previous);
}

// With `previous` null nothing is matched and every stretch gets a new fixture.
void PolygonCollider2D::Lay(const ShapeFrame& frame, std::vector<b2Fixture*>* previous) {
  thread_local std::vector<physics_geometry::ConvexPiece> pieces;
  loop_count_ = 0;
  next_.clear();
  const bool as_chain = frame.static_body && !isTrigger();
  const Vec2 o = offset();
  // Every outline is cleaned first, so the fixtures that go are destroyed before new ones are
  // made and the new proxies reuse the broad phase's freed nodes, as in a full rebuild.
  path_loops_.clear();
  for (size_t pi = 0; pi < paths_.size(); ++pi) {
    const auto& path = paths_[pi];
    if (path.empty()) continue;
    raw_.clear();
    for (Vec2 p : path) raw_.push_back(frame.Point(o + p));
    // loops_ only grows. A refused outline does not advance loop_count_, so the next path
    // overwrites its slot.
    if (loops_.size() <= loop_count_) loops_.emplace_back();
    std::vector<b2Vec2>& clean = loops_[loop_count_];
    std::string why;
    if (!physics_geometry::CleanClosedOutline(raw_, clean, &why)) {
      Refuse(pi == 0 ? "points" : "paths", "path " + std::to_string(pi) + ": " + why);
      continue;
    }
    if (!as_chain) {
      path_loops_.push_back({pi, loop_count_});
      ++loop_count_;
      continue;
    }
    if (loop_count_ == 0) loop_bounds_ = {clean.front(), clean.front()};
    for (b2Vec2 v : clean) {
      loop_bounds_.lowerBound = b2Min(loop_bounds_.lowerBound, v);
      loop_bounds_.upperBound = b2Max(loop_bounds_.upperBound, v);
    }
    const size_t first_stretch = next_.size();
    if (clean.size() > static_cast<size_t>(kStretchEdges)) CutIntoStretches(clean);
    // An outline of 16 edges or fewer adds no stretches, so its range is empty; the laying pass
    // takes that as the sign to make one loop.
    path_loops_.push_back({pi, loop_count_, first_stretch, next_.size()});
    ++loop_count_;
  }

  if (previous) {
    for (Stretch& s : next_) {
      for (Stretch& old : stretches_) {
        // The hash rules out most pairs cheaply; the full key comparison decides, so a hash
        // collision cannot keep the wrong edges.
        if (!old.fixture || old.hash != s.hash || old.key != s.key) continue;
        const auto it = std::find(previous->begin(), previous->end(), old.fixture);
        if (it == previous->end()) continue;
        s.fixture = old.fixture;
        // Cleared so that a second stretch with the same key cannot claim this fixture too.
        old.fixture = nullptr;
        Keep(*it);
        break;
      }
    }
    for (b2Fixture*& f : *previous) Discard(f);
  }

  for (const PathLoop& pl : path_loops_) {
    const std::vector<b2Vec2>& clean = loops_[pl.loop];
    if (as_chain) {
      if (pl.first_stretch == pl.end_stretch) {
        b2ChainShape chain;
        chain.CreateLoop(clean.data(), static_cast<int32>(clean.size()));
        Add(chain);
        continue;
      }
      for (size_t k = pl.first_stretch; k < pl.end_stretch; ++k) {
        Stretch& s = next_[k];
        if (s.fixture) continue;
        b2ChainShape chain;
        // The key holds a ghost at each end: for 16 edges it has 19 entries, of which the middle
        // 17 are the chain's vertices.
        chain.CreateChain(s.key.data() + 1, static_cast<int32>(s.key.size() - 2), s.key.front(),
                          s.key.back());
        s.fixture = Add(chain);
      }
      continue;
    }
    physics_geometry::ConvexPieces(clean, pieces);
    if (pieces.empty()) Refuse("points", "path " + std::to_string(pl.path) + " has no solid part");
    for (const auto& piece : pieces) {
      b2PolygonShape shape;
      if (physics_geometry::MakePolygonShape(piece, shape)) Add(shape);
    }
  }
  // Convex pieces are not outlines the queries look inside.
  if (!as_chain) loop_count_ = 0;
  // When convex pieces were laid next_ is empty, so a later reshape as chains finds nothing to
  // reuse.
  stretches_.swap(next_);
}

}  // namespace engine
