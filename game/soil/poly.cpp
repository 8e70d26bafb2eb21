/*
 * Carries one cell's outline through to what is drawn and what collides. CreateMesh is the centre:
 * it replaces path, bounds, area, collider and mesh contents together, so they describe the same
 * outline. CreateMeshAt feeds it a grid square, and UpdateMesh a recut outline. Awake has to come
 * first for anything to be drawn, as it makes the two meshes; without them CreateMesh still sets
 * the outline and the collider.
 */
#include "game/soil/poly.h"

#include "engine/core/engine.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/records/game_globals.h"
#include "game/soil/soil_cell_index.h"

namespace Kavro {

namespace {

void Fill(engine::Mesh& target, MeshData&& data) {
  target.SetVertices(std::move(data.vertices));
  target.SetTriangles(std::move(data.triangles));
  target.SetNormals(std::move(data.normals));
  target.SetUV(std::move(data.uvs));
  target.RecalculateBounds();
}

}  // namespace

void Poly::Fields(engine::FieldIO& io) {
  io("bevelObject", bevelObject);
}

// The filters get the same shared meshes the cell keeps, so a later rebuild refills them in place
// and never has to set the filters again.
void Poly::Awake() {
  mesh = std::make_shared<engine::Mesh>();
  bevelMesh = std::make_shared<engine::Mesh>();
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(mesh);
  if (bevelObject) {
    if (auto* filter = bevelObject->GetComponent<engine::MeshFilter>()) filter->SetMesh(bevelMesh);
  }
}

// The casts drop the fraction toward zero: a position of -2.5 gives -2.
void Poly::Start() {
  const engine::Vec3 p = transform().position();
  XPOS = static_cast<int>(p.x);
  YPOS = static_cast<int>(p.y);
}

void Poly::CreateMeshAt(int x, int y, std::shared_ptr<engine::Texture2D> sandTexture) {
  px = x;
  py = y;
  if (mesh) mesh->SetName("Mesh");
  CreateMesh(soil::GridCellPath(x, y, GameGlobals::soilColumns, GameGlobals::soilRows,
                                GameGlobals::soilMultiple));
  if (sandTexture) ApplySandTexture(sandTexture);
}

bool Poly::CreateMesh(const ClipperLib::Path& outline) {
  PolyGeometry geo = soil::BuildPolyGeometry(outline, size);
  path = std::move(geo.path);
  bounds = soil::BoundsOf(path);
  // Indexes that went away are forgotten here.
  for (size_t i = 0; i < indexLinks_.size();) {
    if (auto index = indexLinks_[i].first.lock()) {
      // Comes after `bounds` is replaced, because the index picks the new buckets from the cell's
      // new bounds.
      index->Reshaped(*this, indexLinks_[i].second);
      ++i;
    } else {
      // `i` stays put here, since the next link slides into the freed place.
      indexLinks_.erase(indexLinks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  area = geo.area;
  // A cell that has never been built takes its texture square from this outline.
  size = geo.size;
  colliderPaths_ = std::move(geo.colliderPaths);
  // Reads `bounds`, `path` and `colliderPaths_`, so all three have to be set by now.
  ApplyCollider();
  if (mesh) Fill(*mesh, std::move(geo.front));
  if (bevelMesh) Fill(*bevelMesh, std::move(geo.bevel));
  size2 = 1.0f;
  return true;
}

bool Poly::UpdateMesh(const ClipperLib::Path& outline) {
  if (mesh) mesh->Clear();
  if (bevelMesh) bevelMesh->Clear();
  return CreateMesh(outline);
}

void Poly::CleanUp() {
  if (mesh) mesh->Clear();
  if (bevelMesh) bevelMesh->Clear();
  mesh.reset();
  bevelMesh.reset();
  if (bevelObject) engine::Engine::Get().Destroy(bevelObject.get());
  bevelObject.reset();
}

void Poly::ApplyCollider() {
  auto* collider = GetComponent<engine::PolygonCollider2D>();
  if (!collider) return;
  // The group is chosen once, from the first outline that isn't empty; a later recut keeps it even
  // if the lowest corner moves. The offsets make both halves positive, so a chosen group can't be
  // mistaken for the unset -1.
  if (bodyGroup < 0 && !path.empty()) {
    // Floor division, so cells left of or below the origin have squares of their own.
    const auto square = [](ClipperLib::cInt v) {
      // With squares of 400, -1 and -400 both give -1, while -401 gives -2; plain division would
      // put -1 in square 0 beside +1.
      return static_cast<int64_t>(v >= 0 ? v / kBodyTile : -((-v + kBodyTile - 1) / kBodyTile));
    };
    // Path coordinates stay within ±2^30, so each square index fits in 22 bits and a sign.
    bodyGroup = ((square(bounds.minX) + (int64_t{1} << 23)) << 24) +
                (square(bounds.minY) + (int64_t{1} << 23));
  }
  // Set before the new outline, so the shapes are laid once, on the group's body.
  collider->SetStaticBodyGroup(bodyGroup);
  collider->SetPaths(colliderPaths_);
}

std::shared_ptr<engine::Texture2D> Poly::sandTexture() const {
  // The first renderer that has a material decides, even when that material's texture is null.
  for (const auto* r : gameObject().GetComponents<engine::MeshRenderer>())
    if (const auto m = r->sharedMaterial()) return m->mainTexture();
  return nullptr;
}

void Poly::ApplySandTexture(const std::shared_ptr<engine::Texture2D>& texture) {
  for (auto* r : gameObject().GetComponents<engine::MeshRenderer>()) {
    r->material()->SetMainTexture(texture);
  }
  if (!bevelObject) return;
  for (auto* r : bevelObject->GetComponents<engine::MeshRenderer>()) {
    r->material()->SetMainTexture(texture);
  }
}

}  // namespace Kavro
