/*
 * Finds the soil cells under one parent whose bounds meet a box, without testing the whole soil.
 * Entries are addressed by slot number; grid buckets list the slots of the cells touching them,
 * and cells not wholly inside the grid go to the wide_ list. Sync takes in changes to the parent's
 * children and has to run before Query can see them, while Poly::CreateMesh reports new bounds
 * through Reshaped. The link each cell keeps names its slot, so a slot must not move while in use.
 */
#include "game/soil/soil_cell_index.h"

#include <algorithm>

#include "game/soil/poly.h"

namespace Kavro::soil {

namespace {

int64_t BucketOf(ClipperLib::cInt v) {
  // Arithmetic shift: floor division, so negative coordinates get their own buckets too.
  return static_cast<int64_t>(v) >> SoilCellIndex::kBucketShift;
}

// Boxes are closed: one ending at 100 and one starting at 100 overlap.
bool Overlap(const PathBounds& a, const PathBounds& b) {
  return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

}  // namespace

bool SoilCellIndex::BucketRange(const PathBounds& b, int64_t& x0, int64_t& y0, int64_t& x1,
                                int64_t& y1, bool clamp) const {
  x0 = BucketOf(b.minX) - gridX_;
  y0 = BucketOf(b.minY) - gridY_;
  x1 = BucketOf(b.maxX) - gridX_;
  y1 = BucketOf(b.maxY) - gridY_;
  const bool inside = x0 >= 0 && y0 >= 0 && x1 < gridWidth_ && y1 < gridHeight_;
  // inside was judged before clamping. A box wholly off the grid clamps to an empty range: buckets
  // 6 to 7 on a grid 4 wide become 6 to 3, so the caller's loops do nothing.
  if (clamp) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min(x1, gridWidth_ - 1);
    y1 = std::min(y1, gridHeight_ - 1);
  }
  return inside;
}

void SoilCellIndex::LayGrid(const engine::GameObject& parent) {
  bool any = false;
  PathBounds all;
  for (const auto& child : parent.children()) {
    const Poly* cell = child->GetComponent<Poly>();
    if (!cell) continue;
    const PathBounds& b = cell->bounds;
    all = any ? PathBounds{std::min(all.minX, b.minX), std::min(all.minY, b.minY),
                           std::max(all.maxX, b.maxX), std::max(all.maxY, b.maxY)}
              : b;
    any = true;
  }
  gridX_ = BucketOf(all.minX);
  gridY_ = BucketOf(all.minY);
  // The cap limits the memory for far-flung cells; those past the capped side end up in wide_.
  gridWidth_ = std::min(BucketOf(all.maxX) - gridX_ + 1, kMaxGridSide);
  gridHeight_ = std::min(BucketOf(all.maxY) - gridY_ + 1, kMaxGridSide);
  const size_t count = static_cast<size_t>(gridWidth_ * gridHeight_);
  if (buckets_.size() < count) buckets_.resize(count);
  for (auto& bucket : buckets_) bucket.clear();
}

void SoilCellIndex::Sync(engine::GameObject& parent) {
  const auto& children = parent.children();
  // A child that left shifts every later one down, so the last child indexed is no longer where
  // it was (or is gone); so does a new parent.
  const bool sameParent = parent_ == &parent && parentRef_.get() == &parent;
  // Example: with A, B, C indexed, removing B and adding D leaves A, C, D; the third child is no
  // longer C, so the index is rebuilt.
  const bool onlyAppended =
      seen_ <= children.size() &&
      (seen_ == 0 || (lastSeen_.get() != nullptr && children[seen_ - 1].get() == lastSeen_.get()));
  if (!sameParent || !onlyAppended) {
    Rebuild(parent);
    return;
  }
  AddNewChildren(parent);
  // Many cells beyond the grid (soil built elsewhere under the same parent): a grid over all.
  if (wide_.size() > 32 + cellCount() / 8 + 2 * wideAfterStart_) Rebuild(parent);
}

void SoilCellIndex::AddNewChildren(engine::GameObject& parent) {
  const auto& children = parent.children();
  // Children seen without a cell may have been given one since.
  for (size_t i = 0; i < withoutCell_.size();) {
    engine::GameObject* child = withoutCell_[i].first.get();
    if (child && !child->GetComponent<Poly>()) {
      ++i;
      continue;
    }
    // The child keeps its original order number, so a cell that arrives late still sorts at its
    // child position in Query.
    if (child) AddChild(*child, withoutCell_[i].second);
    // The last element fills the hole, so i stays put to examine it next.
    withoutCell_[i] = withoutCell_.back();
    withoutCell_.pop_back();
  }
  for (size_t i = seen_; i < children.size(); ++i) AddChild(*children[i], static_cast<uint32_t>(i));
  seen_ = children.size();
  lastSeen_ = seen_ > 0 ? children.back().get() : nullptr;
}

void SoilCellIndex::Unlink(Poly& cell) const {
  auto& links = cell.indexLinks_;
  links.erase(std::remove_if(links.begin(), links.end(),
                             [this](const auto& link) {
                               const auto index = link.first.lock();
                               return !index || index.get() == this;
                             }),
              links.end());
}

void SoilCellIndex::Rebuild(engine::GameObject& parent) {
  // Old links go first, since the slot numbers are about to be handed out afresh and each cell
  // would otherwise end up with two links to this index.
  for (const Entry& e : entries_)
    if (Poly* cell = e.used ? e.cell.get() : nullptr) Unlink(*cell);
  entries_.clear();
  freeSlots_.clear();
  wide_.clear();
  withoutCell_.clear();
  // The grid has to be laid before AddNewChildren, because Place files cells by it.
  LayGrid(parent);
  parent_ = &parent;
  parentRef_ = &parent;
  seen_ = 0;
  lastSeen_ = nullptr;
  AddNewChildren(parent);
  // Sync counts this twice in its limit, so cells that no grid can hold do not cause a rebuild on
  // every call. With 400 cells and 5 wide ones after a build, the limit is 32 + 50 + 10 = 92.
  wideAfterStart_ = wide_.size();
}

void SoilCellIndex::AddChild(engine::GameObject& child, uint32_t order) {
  Poly* cell = child.GetComponent<Poly>();
  if (!cell) {
    withoutCell_.emplace_back(&child, order);
    return;
  }
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e = Entry{};
  e.cell = cell;
  e.order = order;
  e.used = true;
  // The link is weak, so a cell does not keep the index alive. weak_from_this gives a live link
  // only while a shared_ptr owns the index.
  cell->indexLinks_.emplace_back(weak_from_this(), slot);
  Place(slot);
}

void SoilCellIndex::Place(uint32_t slot) {
  Entry& e = entries_[slot];
  // This copy records where the cell is filed. Unplace needs it, because by the time Reshaped runs
  // the cell's own bounds have already changed.
  e.placed = e.cell->bounds;
  int64_t x0, y0, x1, y1;
  e.wide = !BucketRange(e.placed, x0, y0, x1, y1, false);
  if (e.wide) {
    wide_.push_back(slot);
    return;
  }
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x) Bucket(x, y).push_back(slot);
}

void SoilCellIndex::Unplace(uint32_t slot) {
  const auto remove = [slot](std::vector<uint32_t>& list) {
    // Swapping in the last slot loses the list's order, which is harmless because Query sorts its
    // hits.
    auto it = std::find(list.begin(), list.end(), slot);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  Entry& e = entries_[slot];
  if (e.wide) {
    remove(wide_);
    return;
  }
  int64_t x0, y0, x1, y1;
  BucketRange(e.placed, x0, y0, x1, y1, false);
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x) remove(Bucket(x, y));
}

void SoilCellIndex::Drop(uint32_t slot) {
  if (slot >= entries_.size() || !entries_[slot].used) return;
  Unplace(slot);
  // Unlinking comes before the entry is reset, which would lose the reference to the cell.
  if (Poly* cell = entries_[slot].cell.get()) Unlink(*cell);
  entries_[slot] = Entry{};
  freeSlots_.push_back(slot);
}

void SoilCellIndex::Reshaped(Poly& cell, uint32_t slot) {
  // Guards against a link whose slot now belongs to another cell.
  if (slot >= entries_.size() || entries_[slot].cell.get() != &cell) return;
  Unplace(slot);
  Place(slot);
}

void SoilCellIndex::Visit(uint32_t slot, const PathBounds& box) {
  Entry& e = entries_[slot];
  // A cell spanning several buckets is met several times in one query; the stamp lets it through
  // once.
  if (e.stamp == stamp_) return;
  e.stamp = stamp_;
  // The entry's copy of the bounds decides without reading the cell itself.
  if (Overlap(e.placed, box)) scratch_.push_back(slot);
}

void SoilCellIndex::Query(const PathBounds& box, std::vector<Poly*>& out) {
  out.clear();
  if (!parent_ || parentRef_.get() != parent_) return;
  // Stamps restart from zero after a wrap, so an old stamp never matches a new query by chance.
  if (++stamp_ == 0) {
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  // hits is scratch_ under another name: Visit fills it.
  std::vector<uint32_t>& hits = scratch_;
  hits.clear();
  for (uint32_t slot : wide_) Visit(slot, box);
  int64_t x0, y0, x1, y1;
  BucketRange(box, x0, y0, x1, y1, true);
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x)
      for (uint32_t slot : Bucket(x, y)) Visit(slot, box);
  // Sorting by child order makes the result independent of how the grid lies and of earlier
  // removals.
  std::sort(hits.begin(), hits.end(),
            [this](uint32_t a, uint32_t b) { return entries_[a].order < entries_[b].order; });
  for (uint32_t slot : hits) {
    Poly* cell = entries_[slot].cell.get();
    if (!cell) {
      // Drop leaves hits alone and only empties the entry, so the slots still to come stay valid.
      Drop(slot);
      continue;
    }
    const engine::GameObject& obj = cell->gameObject();
    // Such cells are passed over but stay indexed, so one that is switched on again is found by
    // the next query.
    if (!obj.live() || !obj.activeInHierarchy() || obj.parent() != parent_) continue;
    if (Overlap(cell->bounds, box)) out.push_back(cell);
  }
}

}  // namespace Kavro::soil
