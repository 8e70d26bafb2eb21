// Poly: one soil cell. It owns one closed outline in path units (world × 100) and turns it into
// a front mesh, a side wall ("bevel") mesh on its child `bevelObject`, and the outline its
// polygon collider follows.
//
// Who calls it: level setup makes the grid (CreateMeshAt), digging reshapes and splits cells
// (UpdateMesh), level clean-up releases the meshes (CleanUp) before destroying the object.
// Cells sit at the soil parent's origin unrotated, so outline, local and parent coordinates are
// the same.
//
// The geometry itself is soil::BuildPolyGeometry (poly_geometry.h); a bad outline leaves the cell
// empty (no triangles, no collider) with a warning, never a crash.
//
// What a level's digging costs, and why the soil is built this way:
// - A cut costs a clip, a triangulation, two meshes and a collider for every cell it touches, so
//   its cost follows the cells (pieces) under it and their outline points, not the level's cut
//   count: the cell index (soil_cell_index.h) finds them without walking the others, and a
//   recut collider replaces only the stretches of chain the cut changed.
// - What grows with the digging is the number of pieces: a hole dug wholly inside a cell splits
//   it into strips (cut_pipeline.h). Every piece keeps its cell's static body (bodyGroup), so a
//   physics step walks one body per grid cell however many pieces there are, and a level dug for
//   thousands of cuts steps about as fast as a fresh one.
// - Pieces are not merged back, drawn outlines are not thinned, and colliders are neither
//   simplified apart from the drawn outline nor deferred to the next step: each of those moves
//   balls by a hair, the levels' recorded digs are tuned to the soil as it is cut exactly, and the
//   outlines would no longer be the colliders the cut queries and the replays rely on. So soil
//   dug full of small holes is still slower to cut than fresh soil, by the strips it has become.
#pragma once

#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"
#include "game/soil/poly_geometry.h"
#include "game/soil/soil_path.h"

namespace Kavro {

namespace soil {
class SoilCellIndex;
}

class Poly : public engine::Component {
  KAVRO_COMPONENT(Poly)
 public:
  // How far the bevel reaches back along the view axis, world units.
  static constexpr float depth = soil::kBevelDepth;
  // Path units per world unit.
  static constexpr float scale = 100.0f;

  // Scene-set: "bevelObject" (the child that shows the bevel).
  void Fields(engine::FieldIO& io) override;

  void Awake() override;
  void Start() override;

  // The square outline of grid cell (x, y) and everything built from it; the materials of the
  // cell's and the bevel's renderers get `sandTexture` as "_MainTex" (null leaves them as set).
  void CreateMeshAt(int x, int y, std::shared_ptr<engine::Texture2D> sandTexture = nullptr);
  // Rebuilds collider, front mesh and bevel from `outline`; always true.
  bool CreateMesh(const ClipperLib::Path& outline);
  // Clears both meshes, then CreateMesh.
  bool UpdateMesh(const ClipperLib::Path& outline);
  // Clears and lets go of both meshes and destroys the bevel object.
  void CleanUp();
  // The "_MainTex" of the cell's and its bevel's materials, as CreateMeshAt sets it; a piece split
  // off a cell takes its cell's, or it would show the template's bare material.
  std::shared_ptr<engine::Texture2D> sandTexture() const;
  void ApplySandTexture(const std::shared_ptr<engine::Texture2D>& texture);

  // The outline of the collider, world units, counter-clockwise; empty when the cell is too thin
  // for the physics.
  const std::vector<std::vector<engine::Vec2>>& colliderPaths() const { return colliderPaths_; }

  ClipperLib::Path path;
  // The bounds of `path`, kept with it by CreateMesh (the only writer of the path), so a cut
  // passes over the cells it misses without reading their outlines; every index listing the
  // cell is told when they change.
  soil::PathBounds bounds;
  int px = 0, py = 0;
  float area = 0;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Mesh> bevelMesh;
  engine::Ref<engine::GameObject> bevelObject;
  float size = 0;
  float size2 = 0;
  int XPOS = 0, YPOS = 0;
  // The static body the collider shares (Collider2D::SetStaticBodyGroup): one per square of
  // kBodyTile path units, the square of the cell's first outline's lowest corner; the pieces a cut
  // splits off take their cell's. So a level keeps one static body per grid cell however many
  // pieces its digging makes, and a physics step walks those instead of every piece.
  static constexpr ClipperLib::cInt kBodyTile = 400;
  int64_t bodyGroup = -1;

 private:
  friend class soil::SoilCellIndex;
  void ApplyCollider();

  std::vector<std::vector<engine::Vec2>> colliderPaths_;
  // The indexes that list this cell, each with the cell's slot there (see soil_cell_index.h).
  std::vector<std::pair<std::weak_ptr<soil::SoilCellIndex>, uint32_t>> indexLinks_;
};

}  // namespace Kavro
