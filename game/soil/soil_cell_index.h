// SoilCellIndex: which soil cells under one parent may touch a box, without walking every cell.
// A level keeps every cell it ever made (emptied ones inactive) and split-off pieces add up to
// thousands over a level, so the digger asks this index instead of the parent's children.
//
// Cells are bucketed by the bounds of their outlines on a uniform grid of square buckets,
// kBucketSize path units a side, laid over the cells there are when the index (re)starts; a query
// visits only the buckets its box covers. A cell that reaches outside the grid (one reshaped or
// added far away later) goes on a short list every query reads; when that list grows long the
// index starts over with a grid that covers it. The buckets keep their storage from one start to
// the next, so a level after the first indexes without allocating.
//
// Kept up to date without being told of every change:
// - Sync(parent), before each query, indexes the children appended since the last Sync (pieces a
//   cut split off, a grid built later) and starts over when any child left the parent, the only
//   way a child's place among its siblings can change. Children are only ever appended, so a
//   child's index among them stays its place until one leaves.
// - A cell whose outline is rebuilt (Poly::CreateMesh) moves its own entry in every index that
//   lists it (Reshaped); two diggers over one soil parent each keep their own.
// - A destroyed cell reads as gone; its entry is dropped when a query meets it.
// Which cells are active, live and still children of the parent is checked at every query, so
// activation changes need no bookkeeping.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/soil/soil_path.h"

namespace Kavro {

class Poly;

namespace soil {

class SoilCellIndex : public std::enable_shared_from_this<SoilCellIndex> {
 public:
  // Path units a bucket side (5.12 world units, about a grid cell): a grid's cell is listed in one
  // to four buckets, so indexing a fresh level is cheap, and a cut of the finger's width reads a
  // handful.
  static constexpr int kBucketShift = 9;
  static constexpr ClipperLib::cInt kBucketSize = ClipperLib::cInt{1} << kBucketShift;
  // Buckets a side at most (1,300 world units); cells beyond go on the short list.
  static constexpr int64_t kMaxGridSide = 256;

  // Brings the index up to date with the children of `parent` (see the header comment).
  void Sync(engine::GameObject& parent);
  // The live, active cell children of the synced parent whose outline bounds overlap `box`
  // (edges touching count), in child order. `out` is cleared first.
  void Query(const PathBounds& box, std::vector<Poly*>& out);
  // `cell`'s outline changed: its entry (in `slot`) moves to the buckets of its new bounds.
  void Reshaped(Poly& cell, uint32_t slot);

  // Cells indexed (destroyed ones not yet met by a query included).
  size_t cellCount() const { return entries_.size() - freeSlots_.size(); }

 private:
  struct Entry {
    engine::Ref<Poly> cell;
    uint32_t order = 0;  // the cell's index among the parent's children
    PathBounds placed;   // the bounds its buckets were chosen by, the cell's own bounds
    uint32_t stamp = 0;  // the last query that met it, so a cell in many buckets counts once
    bool wide = false;
    bool used = false;
  };

  void Rebuild(engine::GameObject& parent);
  void AddNewChildren(engine::GameObject& parent);
  void AddChild(engine::GameObject& child, uint32_t order);
  void Unlink(Poly& cell) const;
  void Place(uint32_t slot);
  void Unplace(uint32_t slot);
  void Drop(uint32_t slot);
  void Visit(uint32_t slot, const PathBounds& box);
  void LayGrid(const engine::GameObject& parent);
  // The grid's buckets [x0, x1] × [y0, y1] that `b` covers; false when it reaches outside.
  bool BucketRange(const PathBounds& b, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1,
                   bool clamp) const;
  std::vector<uint32_t>& Bucket(int64_t x, int64_t y) {
    return buckets_[static_cast<size_t>(y * gridWidth_ + x)];
  }

  const engine::GameObject* parent_ = nullptr;
  engine::Ref<engine::GameObject> parentRef_;
  size_t seen_ = 0;                           // children indexed so far
  engine::Ref<engine::GameObject> lastSeen_;  // children()[seen_ - 1] when they were indexed
  std::vector<std::pair<engine::Ref<engine::GameObject>, uint32_t>> withoutCell_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> wide_;
  // Row after row of gridWidth_ buckets, the first at bucket (gridX_, gridY_).
  std::vector<std::vector<uint32_t>> buckets_;
  int64_t gridX_ = 0, gridY_ = 0, gridWidth_ = 0, gridHeight_ = 0;
  size_t wideAfterStart_ = 0;  // cells beyond the grid when it was laid
  uint32_t stamp_ = 0;
  std::vector<uint32_t> scratch_;
};

}  // namespace soil
}  // namespace Kavro
