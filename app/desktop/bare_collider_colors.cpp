#include "app/desktop/bare_collider_colors.h"

namespace kavro_app {

engine::Color BareColliderColor(const engine::GameObject& o) {
  const std::string& tag = o.tag();
  if (tag == "SANDBALL") return {0.95f, 0.62f, 0.22f, 1};
  if (tag == "NORMALBALL") return {0.88f, 0.88f, 0.92f, 1};
  if (tag == "LARGEBALL") return {0.55f, 0.35f, 0.85f, 1};
  if (tag == "OBSTACLE") return {0.85f, 0.2f, 0.2f, 1};
  if (tag == "WOOD") return {0.62f, 0.42f, 0.22f, 1};
  if (tag == "stone" || tag == "BB") return {0.5f, 0.52f, 0.56f, 1};
  // Truck, gates and the rest: by physics layer, so pieces of one kind look alike.
  switch (o.layer()) {
    case 8:
      return {0.72f, 0.55f, 0.35f, 1};  // soil
    case 9:
      return {0.88f, 0.88f, 0.92f, 1};  // balls
    case 10:
      return {0.2f, 0.45f, 0.85f, 1};  // truck
    case 11:
      return {0.3f, 0.75f, 0.35f, 1};  // baskets
    case 12:
      return {0.85f, 0.3f, 0.25f, 1};  // obstacles
    default:
      return {0.7f, 0.7f, 0.72f, 1};
  }
}

}  // namespace kavro_app
