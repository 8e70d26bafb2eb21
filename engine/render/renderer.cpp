/*
 * Keeps a renderer's material list and copies a material the first time the renderer asks for its
 * own. The ids in own_ tell material() and materials() which slots already hold such a copy, so
 * repeated calls do not copy again. Fields reads and writes the list together with the sort keys.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

std::shared_ptr<Material> Renderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
  std::shared_ptr<Material>& slot = sharedMaterials.front();
  // slot refers into sharedMaterials, so the copy made below replaces the shared material there. A
  // different material assigned later has an id that is not in own_ and is copied afresh.
  if (slot && std::find(own_.begin(), own_.end(), slot->id()) != own_.end()) return slot;
  slot = slot ? std::make_shared<Material>(*slot) : std::make_shared<Material>();
  if (!slot->name().empty() && slot->name().find(" (Instance)") == std::string::npos)
    slot->SetName(slot->name() + " (Instance)");
  own_.push_back(slot->id());
  return slot;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (auto& slot : sharedMaterials) {
    if (slot && std::find(own_.begin(), own_.end(), slot->id()) != own_.end()) continue;
    slot = slot ? std::make_shared<Material>(*slot) : std::make_shared<Material>();
    own_.push_back(slot->id());
  }
  return sharedMaterials;
}

void Renderer::Fields(FieldIO& io) {
  if (io.reading()) {
    // "material" is the one-slot form; a "materials" list, when given too, wins.
    std::shared_ptr<Material> one;
    io("material", one);
    if (one) SetSharedMaterial(one);
  }
  io("materials", sharedMaterials)("sortingLayerName", sortingLayerName)("sortingOrder",
                                                                         sortingOrder);
}

}  // namespace engine
