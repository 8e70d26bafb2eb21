// The soil grid of a level: cellsAlongX × cellsAlongY cells from the "Poly" template, as level
// setup makes them, and a code-built cell template for tools, benchmarks and fuzzing that run
// without assets.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"

namespace Kavro {

class Poly;

namespace soil {

// The soil layer (layer 8; queries use the mask 1 << 8).
inline constexpr int kSoilLayer = 8;

// For px from 1 to rowno and, inside, py from 1 to colno: a copy of `cellTemplate` at the
// origin, unrotated, named "Poly", under `soilParent`, listed in `levelObjects` (when given),
// then CreateMeshAt(px, py). Cells come back in that order; none for rowno or colno <= 0.
std::vector<Poly*> BuildSoilGrid(
    engine::Engine& engine, const engine::GameObject& cellTemplate, engine::Transform* soilParent,
    int rowno, int colno, std::shared_ptr<engine::Texture2D> sandTexture = nullptr,
    std::vector<engine::Ref<engine::GameObject>>* levelObjects = nullptr);

// An object shaped like the "Poly" template: a Poly on the soil layer with its "bevel" child.
// Like a loaded template it is active and outside the scene (it never wakes, runs or collides),
// so its copies, the split-off pieces of a cut among them, are live cells.
std::unique_ptr<engine::GameObject> CreateCellTemplate(engine::Engine& engine);

}  // namespace soil
}  // namespace Kavro
