/*
 * Fills a soil parent with a grid of cells copied from a template, and builds such a template in
 * code where no loaded one is at hand. The template can be passed straight to BuildSoilGrid, which
 * gives each copy its own mesh from its grid position.
 */
#include "game/soil/soil_grid.h"

#include "engine/core/scene_builder.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/soil/poly.h"

namespace Kavro::soil {

std::vector<Poly*> BuildSoilGrid(engine::Engine& engine, const engine::GameObject& cellTemplate,
                                 engine::Transform* soilParent, int rowno, int colno,
                                 std::shared_ptr<engine::Texture2D> sandTexture,
                                 std::vector<engine::Ref<engine::GameObject>>* levelObjects) {
  std::vector<Poly*> cells;
  // Positions count from 1 and py runs fastest: with colno 3, cell (2, 1) is the fourth one made.
  for (int px = 1; px <= rowno; ++px) {
    for (int py = 1; py <= colno; ++py) {
      engine::GameObject* obj =
          engine.Instantiate(cellTemplate, engine::Vec3{}, engine::Quat::Identity(), soilParent);
      obj->SetName("Poly");
      obj->SetActive(true);
      if (levelObjects) levelObjects->push_back(obj);
      Poly* cell = obj->GetComponent<Poly>();
      // An object without a Poly stays under the parent and in levelObjects, but is missing from
      // the result.
      if (!cell) continue;
      cell->CreateMeshAt(px, py, sandTexture);
      cells.push_back(cell);
    }
  }
  return cells;
}

std::unique_ptr<engine::GameObject> CreateCellTemplate(engine::Engine& engine) {
  // Put together inactive in the scene, so nothing of it wakes, then copied out of it.
  engine::GameObject* cell = engine.CreateObject("Poly");
  cell->SetActive(false);
  cell->SetLayer(kSoilLayer);
  // As a child of the cell, the bevel is destroyed along with it below.
  engine::GameObject* bevel = engine.CreateObject("bevel", &cell->transform());
  bevel->SetLayer(kSoilLayer);
  bevel->AddComponent<engine::MeshFilter>();
  bevel->AddComponent<engine::MeshRenderer>();
  cell->AddComponent<engine::MeshFilter>();
  cell->AddComponent<engine::MeshRenderer>();
  cell->AddComponent<engine::PolygonCollider2D>();
  cell->AddComponent<Poly>()->bevelObject = bevel;
  std::unique_ptr<engine::GameObject> tmpl = engine::SceneBuilder::Clone(*cell);
  engine.DestroyImmediate(cell);
  // Only the copy outside the scene is activated, after the scene object is gone.
  tmpl->SetActive(true);
  return tmpl;
}

}  // namespace Kavro::soil
