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

 private:
  friend class soil::SoilCellIndex;
  void ApplyCollider();
  void ApplySandTexture(const std::shared_ptr<engine::Texture2D>& texture);

  std::vector<std::vector<engine::Vec2>> colliderPaths_;
  // The indexes that list this cell, each with the cell's slot there (see soil_cell_index.h).
  std::vector<std::pair<std::weak_ptr<soil::SoilCellIndex>, uint32_t>> indexLinks_;
};

}  // namespace Kavro
