/*
 * Lines up copies of one template along an arc to form a bent wall, and destroys them again. Build
 * starts with CleanUp, so building twice replaces the wall instead of doubling it.
 */
#include "modes/basket/arc_wall_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace Kavro {

using engine::Vec3;

void ArcWallScript::Fields(engine::FieldIO& io) {
  io("segment", segment)("thickness", thickness, engine::Range{0.1f, 10.0f});
}

void ArcWallScript::Build(float radius, float length) {
  CleanUp();
  if (!segment || radius <= 0 || length <= 0) return;
  auto& eng = engine::Engine::Get();
  // Rounded up, so a piece never covers more than kPieceLength: length 7.5 at radius 5 gives 8
  // pieces over 1.5 radians, 0.1875 each, or 0.9375 along the arc.
  const int n = std::max(1, static_cast<int>(std::ceil(length / kPieceLength)));
  const float span = length / radius;  // radians
  const float piece = span / static_cast<float>(n);
  for (int k = 0; k < n; ++k) {
    // Angles measured from the obstacle's up direction, the arc's middle at 0.
    const float a = -span / 2 + piece * (static_cast<float>(k) + 0.5f);
    const Vec3 local(std::sin(a) * radius, std::cos(a) * radius, 0);
    engine::GameObject* p = eng.Instantiate(*segment, &transform());
    p->SetActive(true);
    p->transform().SetLocalPosition(local);
    // The angle a grows clockwise from up, while a positive z rotation turns counterclockwise,
    // hence the minus sign.
    p->transform().SetLocalEulerAngles(Vec3(0, 0, -a * 180.0f / 3.14159265f));
    // The extra 8 percent makes neighbouring boxes overlap, closing the gaps where they meet at an
    // angle.
    p->transform().SetLocalScale(Vec3(piece * radius * 1.08f, thickness, 1));
    pieces_.emplace_back(p);
  }
}

void ArcWallScript::CleanUp() {
  for (auto& p : pieces_)
    if (p) engine::Engine::Get().Destroy(p.get());
  pieces_.clear();
}

}  // namespace Kavro
