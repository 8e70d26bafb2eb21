#include "economy/ball_commodity.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "objects/sand_ball_color.h"

namespace Kavro {

void BallCommodity::Fields(engine::FieldIO& io) {
  io("myCount", myCount)("findStar", findStar)("ifRdmQua", ifRdmQua)("nowMesh", nowMesh);
  io("nowMat", nowMat)("nowScale", nowScale);
}

void BallCommodity::ResetMySelf() {
  ++resets;
  if (findStar != 1) return;
  if (auto* gm = GameManager::instance.get(); gm && gm->canvas)
    gm->canvas->myAllBallRdm.emplace_back(this);
}

void BallCommodity::SetMyBall(engine::GameObject& ball) {
  auto& rnd = engine::Engine::Get().random();
  if (ifRdmQua) {
    const float x = rnd.Range(0.0f, 360.0f), y = rnd.Range(0.0f, 360.0f);
    const float z = rnd.Range(0.0f, 360.0f);
    ball.transform().SetEulerAngles(engine::Vec3{x, y, z});
  }
  if (nowMesh) {
    // A ball placed without a look of its own gets one to wear the skin on.
    auto* filter = ball.GetComponent<engine::MeshFilter>();
    if (!filter) filter = ball.AddComponent<engine::MeshFilter>();
    if (!ball.GetComponent<engine::Renderer>()) ball.AddComponent<engine::MeshRenderer>();
    filter->SetMesh(nowMesh);
  }
  ball.transform().SetLocalScale(nowScale);
  auto* colour = ball.GetComponent<BALLcolor>();
  if (!colour || nowMat.empty()) return;
  if (nowMat.size() == 1)
    colour->ballMat = nowMat[0];
  else
    colour->ballMat = nowMat[static_cast<size_t>(rnd.Range(0, static_cast<int>(nowMat.size())))];
}

}  // namespace Kavro
