#include "screens/win_confetti.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Kavro {

using engine::Vec2;

namespace {

// A well-mixed 32 bits from a piece's number and a salt, and the same as a share of 1.
uint32_t Mix(uint64_t a, uint64_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull + b * 0xBF58476D1CE4E5B9ull + 0x632BE59BD9B4E019ull;
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  return static_cast<uint32_t>(x);
}
float Unit(uint64_t a, uint64_t b) {
  return static_cast<float>(Mix(a, b) & 0xFFFFFF) / 16777215.0f;
}

// The paper colours of the world's confetti.
const engine::Color kPaper[] = {{1, 0.3f, 0.3f, 1},
                                {1, 0.85f, 0.2f, 1},
                                {0.3f, 0.8f, 1, 1},
                                {0.5f, 1, 0.4f, 1},
                                {1, 0.5f, 0.9f, 1}};
// The panel's own fallback size when it has not been laid out yet: the canvas's reference.
const Vec2 kReferenceArea{1080, 1920};

}  // namespace

void WinConfetti::Fields(engine::FieldIO& io) {
  io("pieces", pieces, engine::Range{0, 400})("star", star)("pieceSize", pieceSize);
}

Vec2 WinConfetti::Area() const {
  const auto* rt = GetComponent<engine::RectTransform>();
  if (!rt || rt->canvasRect().width <= 0 || rt->canvasRect().height <= 0) return kReferenceArea;
  return {rt->canvasRect().width, rt->canvasRect().height};
}

void WinConfetti::MakePieces() {
  auto& eng = engine::Engine::Get();
  for (size_t k = pieces_.size(); k < static_cast<size_t>(pieces); ++k) {
    engine::GameObject* o = eng.CreateObject("Piece" + std::to_string(k), &transform());
    o->SetLayer(gameObject().layer());
    o->AddComponent<engine::RectTransform>()->Pin({0.5f, 0.5f}, {}, pieceSize);
    auto* image = o->AddComponent<engine::Image>();
    image->raycastTarget = false;
    const bool starry = star && k % 5 == 4;
    if (starry) {
      image->sprite = star;
      image->preserveAspect = true;
    } else {
      image->color = kPaper[Mix(k, 7) % std::size(kPaper)];
    }
    pieces_.push_back(Piece{engine::Ref<engine::GameObject>(o), {}, {}, 0, 0, 0, false});
  }
}

void WinConfetti::OnEnable() {
  MakePieces();
  clock_ = 0;
  // Nothing on screen until the first pieces leave their corners.
  for (Piece& p : pieces_) p.flying = false;
  Burst();
  for (Piece& p : pieces_) Show(p, clock_);
}

void WinConfetti::Burst() {
  // Pieces in the air go on falling until their turn to be thrown again comes.
  ++round_;
  for (size_t k = 0; k < pieces_.size(); ++k)
    pieces_[k].wait = kLaunchSpread * Unit(k, round_ * 31 + 1);
}

void WinConfetti::Launch(Piece& p, size_t k) {
  // Half from each lower corner, thrown up and in, fast enough to reach the upper third.
  const Vec2 area = Area();
  const float side = k % 2 == 0 ? -1.0f : 1.0f;
  const uint64_t salt = round_ * 97 + 3;
  p.pos = {side * area.x * 0.5f, -area.y * 0.5f};
  const float up = std::sqrt(2 * kGravity * area.y * (0.7f + 0.25f * Unit(k, salt)));
  p.vel = {-side * area.x * (0.2f + 0.6f * Unit(k, salt + 1)), up};
  p.phase = 6.2832f * Unit(k, salt + 2);
  p.spin = 4 + 6 * Unit(k, salt + 3);
  p.flying = true;
}

void WinConfetti::Rain(Piece& p, size_t k, Vec2 area) {
  // Back in at the top, somewhere across it, already falling.
  const uint64_t salt = round_ * 131 + static_cast<uint64_t>(clock_ * 60);
  p.pos = {area.x * (Unit(k, salt) - 0.5f), area.y * 0.5f + pieceSize.y * 2};
  p.vel = {0, -kFallSpeed * (0.6f + 0.4f * Unit(k, salt + 1))};
}

void WinConfetti::Update() {
  const float dt = std::min(engine::Time::unscaledDeltaTime(), 0.1f);
  clock_ += dt;
  const Vec2 area = Area();
  for (size_t k = 0; k < pieces_.size(); ++k) {
    Piece& p = pieces_[k];
    if (p.wait > 0) {
      p.wait -= dt;
      if (p.wait <= 0) Launch(p, k);
    }
    if (p.flying) {
      // Paper: slowed by the air sideways, never falling faster than it can flutter.
      p.vel.y = std::max(p.vel.y - kGravity * dt, -kFallSpeed);
      p.vel.x *= std::max(0.0f, 1 - 1.6f * dt);
      p.pos += p.vel * dt;
      p.pos.x += 40 * std::sin(p.phase + clock_ * p.spin * 0.5f) * dt;
      if (p.pos.y < -area.y * 0.5f - pieceSize.y * 2) Rain(p, k, area);
    }
    Show(p, clock_);
  }
}

void WinConfetti::Show(const Piece& p, float t) const {
  if (!p.object) return;
  auto* rt = p.object->GetComponent<engine::RectTransform>();
  auto* image = p.object->GetComponent<engine::Image>();
  if (!rt || !image) return;
  if (image->enabled() != p.flying) image->SetEnabled(p.flying);
  if (image->sprite) {
    rt->sizeDelta = Vec2{pieceSize.x * 1.6f, pieceSize.x * 1.6f};
  } else {
    // A turning strip of paper: its width comes and goes as it spins.
    const float turn = std::fabs(std::cos(p.phase + t * p.spin));
    rt->sizeDelta = Vec2{pieceSize.x * (0.25f + 0.75f * turn), pieceSize.y};
  }
  rt->anchoredPosition = p.pos;
}

}  // namespace Kavro
