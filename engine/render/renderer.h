// Renderer: what every drawn behaviour shares, as data for the front end: its materials, its sort
// keys and per-renderer property overrides. Drawing is the front end's business; a disabled
// renderer (or one on an inactive object) is not drawn.
//
// Materials: sharedMaterials are the materials as assigned, possibly shared with other renderers.
// material() / materials() give this renderer a copy of its own on first use (later calls return
// the same copy), so changing it changes nothing else, which is what game code that tints one
// object expects; the copy replaces the shared one in sharedMaterials.
//
// Scene fields: "materials" (list of material names), "material" (one name, the first slot),
// "sortingLayerName", "sortingOrder".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"

namespace engine {

class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::string sortingLayerName = "Default";
  // Higher orders draw later (on top) within a sorting layer.
  int sortingOrder = 0;

  // The first shared material, or null.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of its first material (a plain new material when it has none).
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  std::vector<std::shared_ptr<Material>> materials();

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  void Fields(FieldIO& io) override;

 protected:
  Renderer() = default;

 private:
  // Ids of the materials this renderer copied for itself.
  std::vector<uint64_t> own_;
  MaterialPropertyBlock block_;
};

}  // namespace engine
