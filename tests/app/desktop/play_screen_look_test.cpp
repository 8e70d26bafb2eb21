// The play screen as the player sees it, in the game's own world and pictures: the truck's
// counter drawn on the truck, pause and resume, restart during play, and the layout at the three
// screen shapes the game supports.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/desktop/offscreen_renderer.h"
#include "app/game_session.h"
#include "app/save_problem_notice.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level/level_context.h"
#include "game/level/level_range.h"
#include "game/soil/poly.h"
#include "modes/sand_ball/camera_follow.h"
#include "modes/sand_ball/level_framing.h"
#include "modes/sand_ball/truck.h"
#include "screens/hud_bands.h"
#include "screens/play_hud.h"
#include "tests/app/desktop/desktop_test_support.h"

namespace {

constexpr const char* kHud = "NEWCANVAS/Hud/PlayHud/";

class PlayScreen : public ::testing::Test {
 protected:
  // The level as it opens, under "tap to play".
  void Load(int level, int w = 1080, int h = 1920) {
    // The old world goes first: an engine made while another runs returns to it when it ends,
    // and its analytics writers finish with the folder before it is emptied.
    session_.reset();
    kavro_app::GameOptions options;
    options.userdir = desktop_test::FreshDir("play");
    session_ = std::make_unique<kavro_app::GameSession>(options);
    eng().SetScreenSize(w, h);
    eng().LoadSceneNow(level);
    eng().RunFrames(2);
  }
  void Start(int level, int w = 1080, int h = 1920) {
    Load(level, w, h);
    kavro_app::TapPlayOverlay();
    eng().RunFrames(2);
    start_ = Positions();
    // Half a second fixes the truck's goal; a second more lets the balls fall.
    eng().RunFrames(88);
  }
  void TearDown() override {
    if (session_) engine::Time::SetTimeScale(1);
    session_.reset();
  }
  engine::Engine& eng() { return session_->engine(); }
  engine::GameObject* Hud(const std::string& path) { return eng().Find(kHud + path); }
  // Find sees active objects only: an inactive panel is not found.
  bool Shown(const std::string& path) {
    engine::GameObject* o = Hud(path);
    return o && o->activeInHierarchy();
  }
  void Click(const std::string& path) {
    engine::GameObject* o = Hud(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Click();
  }
  // The dynamic bodies of the level and where they are.
  std::vector<std::pair<engine::Ref<engine::Rigidbody2D>, engine::Vec2>> Bodies() {
    std::vector<std::pair<engine::Ref<engine::Rigidbody2D>, engine::Vec2>> out;
    for (auto* rb : eng().FindObjectsOfType<engine::Rigidbody2D>())
      if (rb->body() && rb->bodyType() == engine::RigidbodyType2D::Dynamic)
        out.emplace_back(engine::Ref<engine::Rigidbody2D>(rb), rb->position());
    return out;
  }
  std::vector<engine::Vec2> Positions() {
    std::vector<engine::Vec2> out;
    for (auto* rb : eng().FindObjectsOfType<engine::Rigidbody2D>())
      if (rb->bodyType() == engine::RigidbodyType2D::Dynamic) out.push_back(rb->position());
    return out;
  }
  std::unique_ptr<kavro_app::GameSession> session_;
  std::vector<engine::Vec2> start_;  // the level's balls just after play started
};

// Pixels near the counter's ink inside the counter plate's box, as drawn at 540 x 960.
int InkPixelsOnThePlate(kavro_app::OffscreenRenderer& off, engine::Engine& eng) {
  const Kavro::Truck* truck = Kavro::Truck::InScene();
  engine::Camera* cam = engine::Camera::main();
  if (!truck || !cam) return -1;
  // The camera as it ends up once the balls reach the truck: looking down at it.
  engine::Vec3 view = cam->transform().position();
  view.y = truck->transform().position().y + 12;
  cam->transform().SetPosition(view);
  off.Render(eng, engine::UiSystem::Current());
  const int ow = eng.screenWidth(), oh = eng.screenHeight();
  eng.SetScreenSize(off.width(), off.height());
  // The plate of the truck's picture: 3.7 units either side of the truck, -0.82 to 0.78 high.
  const engine::Vec3 at = truck->transform().position();
  const engine::Vec3 lo = cam->WorldToScreenPoint(at + engine::Vec3{-3.7f, -0.82f, 0});
  const engine::Vec3 hi = cam->WorldToScreenPoint(at + engine::Vec3{3.7f, 0.78f, 0});
  eng.SetScreenSize(ow, oh);
  int ink = 0;
  for (int y = static_cast<int>(off.height() - hi.y); y < static_cast<int>(off.height() - lo.y);
       ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
      if (x < 0 || y < 0 || x >= off.width() || y >= off.height()) continue;
      const uint32_t p = off.PixelRGBA(x, y);
      const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 255),
                b = static_cast<int>((p >> 8) & 255);
      // The counter's ink, 0.231 0.184 0.29, give or take the text's edge blending.
      if (std::abs(r - 59) < 30 && std::abs(g - 47) < 30 && std::abs(b - 74) < 30) ++ink;
    }
  return ink;
}

TEST_F(PlayScreen, TheTrucksCounterIsDrawnOnTheTrucksPlate) {
  Start(1);
  Kavro::Truck* truck = Kavro::Truck::InScene();
  ASSERT_NE(truck, nullptr);
  ASSERT_FALSE(truck->counterText.empty()) << "the goal is not on the counter yet";
  kavro_app::OffscreenRenderer off(540, 960);
  ASSERT_TRUE(off.ok());
  const int with_text = InkPixelsOnThePlate(off, eng());
  EXPECT_GT(with_text, 40) << "the counter '" << truck->counterText << "' is not on the plate";
  // The plate itself is white: the ink is the text's, not the picture's.
  ASSERT_TRUE(truck->counterLabel);
  truck->counterLabel->text.clear();
  eng().RunFrames(1);
  EXPECT_LT(InkPixelsOnThePlate(off, eng()), with_text / 10);
}

// The average colour of the 3 x 3 pixels around a world point, as drawn at the offscreen size.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
Rgb ColourAt(const kavro_app::OffscreenRenderer& off, engine::Engine& eng, engine::Vec3 world) {
  const engine::Camera* cam = engine::Camera::main();
  const int ow = eng.screenWidth(), oh = eng.screenHeight();
  eng.SetScreenSize(off.width(), off.height());
  const engine::Vec3 sp = cam->WorldToScreenPoint(world);
  eng.SetScreenSize(ow, oh);
  const int cx = static_cast<int>(std::lround(sp.x));
  const int cy = off.height() - 1 - static_cast<int>(std::lround(sp.y));
  Rgb sum;
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x) {
      const uint32_t p =
          off.PixelRGBA(std::clamp(x, 0, off.width() - 1), std::clamp(y, 0, off.height() - 1));
      sum.r += static_cast<int>(p >> 24);
      sum.g += static_cast<int>((p >> 16) & 255);
      sum.b += static_cast<int>((p >> 8) & 255);
    }
  return {sum.r / 9, sum.g / 9, sum.b / 9};
}

// A ball's middle is its material's colour, lit: every channel scaled by about the same factor.
// The pale sky of an empty pocket is not a lit white ball, nor a lit blue one.
bool LooksLikeBall(Rgb got, engine::Color want) {
  const float k[3] = {static_cast<float>(got.r) / (want.r * 255 + 1),
                      static_cast<float>(got.g) / (want.g * 255 + 1),
                      static_cast<float>(got.b) / (want.b * 255 + 1)};
  const auto [lo, hi] = std::minmax({k[0], k[1], k[2]});
  return lo > 0.7f && hi < 1.15f && hi - lo < 0.12f;
}

// Level 23 opens with a pocket of blue sand balls and a group of plain ones. Under "tap to play"
// every one of them is drawn where it rests, while none is switched on: nothing is counted into
// the goal and nothing moves until the tap, which leaves one picture per ball, the real ball's.
TEST_F(PlayScreen, TheLevelsBallsAreDrawnWhereTheyRestBeforeTheTap) {
  Load(23);
  Kavro::GameManager* gm = Kavro::GameManager::Current();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(gm->startGroup);
  ASSERT_EQ(gm->ballGroups.size(), 1u);
  struct Ball {
    engine::GameObject* object;
    engine::Vec3 at;
    engine::Color colour;
  };
  std::vector<Ball> balls;
  for (const engine::GameObject* group : {gm->startGroup.get(), gm->ballGroups[0].get()})
    for (const auto& ball : group->children()) {
      const auto* look = ball->GetComponent<engine::MeshRenderer>();
      ASSERT_TRUE(look && look->sharedMaterial()) << ball->path();
      balls.push_back({ball.get(), ball->transform().position(), look->sharedMaterial()->color()});
    }
  ASSERT_GT(balls.size(), 20u);

  kavro_app::OffscreenRenderer off(540, 960);
  ASSERT_TRUE(off.ok());
  off.Render(eng(), engine::UiSystem::Current());
  size_t drawn = 0;
  for (const Ball& ball : balls) {
    EXPECT_FALSE(ball.object->activeInHierarchy()) << ball.object->path() << " is in play";
    if (LooksLikeBall(ColourAt(off, eng(), ball.at), ball.colour)) ++drawn;
  }
  // The dust of the opening cuts may drift over a few.
  EXPECT_GE(drawn, balls.size() * 4 / 5) << drawn << " of " << balls.size() << " balls drawn";
  const auto* context = Kavro::LevelContext::Current();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->tally().ballsInPlay, 0);
  EXPECT_TRUE(Bodies().empty()) << "something moves under tap to play";

  kavro_app::TapPlayOverlay();
  eng().RunFrames(1);
  for (const Ball& ball : balls) {
    SCOPED_TRACE(ball.object->path());
    ASSERT_TRUE(ball.object->activeInHierarchy());
    int pictures = 0;
    for (auto* r : eng().FindObjectsOfType<engine::MeshRenderer>())
      if ((r->transform().position() - ball.at).length() < 0.2f) ++pictures;
    EXPECT_EQ(pictures, 1);
  }
}

// Pictures of `look`'s kind drawn now at its place: enabled sprite renderers there with its
// sprite, or active mesh renderers there with its mesh and material (the debris of the opening
// cuts, also there, is neither).
int PicturesLike(engine::Engine& eng, const engine::GameObject& look) {
  const auto near = [&](const engine::Renderer& r) {
    return (r.transform().position() - look.transform().position()).length() < 0.2f;
  };
  int n = 0;
  if (const auto* sprite = look.GetComponent<engine::SpriteRenderer>()) {
    for (auto* r : eng.FindObjectsOfType<engine::SpriteRenderer>())
      if (r->sprite == sprite->sprite && r->enabled() && near(*r)) ++n;
    return n;
  }
  const auto* filter = look.GetComponent<engine::MeshFilter>();
  const auto* renderer = look.GetComponent<engine::MeshRenderer>();
  if (!filter || !renderer) return -1;
  for (auto* r : eng.FindObjectsOfType<engine::MeshRenderer>()) {
    const auto* f = r->gameObject().GetComponent<engine::MeshFilter>();
    if (f && f->sharedMesh == filter->sharedMesh &&
        r->sharedMaterial() == renderer->sharedMaterial() && near(*r))
      ++n;
  }
  return n;
}

// Level 41's second group is a bag of balls: under "tap to play" the sack is drawn, and the balls
// inside it are not, as in play until it bursts.
TEST_F(PlayScreen, ABagIsDrawnBeforeTheTapWithoutTheBallsInside) {
  Load(41);
  Kavro::GameManager* gm = Kavro::GameManager::Current();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(gm->ballGroups.size(), 1u);
  engine::Transform* bag = gm->ballGroups[0]->transform().Find("Bag");
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(PicturesLike(eng(), bag->gameObject()), 1) << "the bag is not drawn before the tap";
  int inside = 0;
  for (const auto& ball : bag->gameObject().children()) {
    ++inside;
    EXPECT_EQ(PicturesLike(eng(), *ball), 0) << ball->path();
  }
  EXPECT_GT(inside, 0);
  kavro_app::TapPlayOverlay();
  eng().RunFrames(1);
  EXPECT_EQ(PicturesLike(eng(), bag->gameObject()), 1) << "the bag is drawn twice or not at all";
}

// Pixels of the confetti's pink, sky blue and red inside the win panel's card, where the card's
// own art has none of them, as drawn at the engine's screen size.
int ConfettiPixelsOnTheCard(engine::Engine& eng, engine::GameObject& card) {
  kavro_app::OffscreenRenderer off(eng.screenWidth(), eng.screenHeight());
  if (!off.ok()) return -1;
  off.Render(eng, engine::UiSystem::Current());
  const engine::Rect r = card.GetComponent<engine::RectTransform>()->screenRect();
  int n = 0;
  for (int y = static_cast<int>(off.height() - r.y - r.height); y < off.height() - r.y; ++y)
    for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) {
      if (x < 0 || y < 0 || x >= off.width() || y >= off.height()) continue;
      const uint32_t p = off.PixelRGBA(x, y);
      const int cr = static_cast<int>(p >> 24), cg = static_cast<int>((p >> 16) & 255),
                cb = static_cast<int>((p >> 8) & 255);
      auto near = [&](int r0, int g0, int b0) {
        return std::abs(cr - r0) < 25 && std::abs(cg - g0) < 25 && std::abs(cb - b0) < 25;
      };
      if (near(255, 128, 230) || near(77, 204, 255) || near(255, 77, 77)) ++n;
    }
  return n;
}

// A win reads as one: confetti flies over the panel as it opens, and again when Next comes up
// three seconds later, without ever standing between the player and Next.
TEST_F(PlayScreen, TheWinPanelCelebratesAsItOpensAndAgainWithNext) {
  Start(1, 540, 960);
  auto* hud = dynamic_cast<Kavro::PlayHud*>(Kavro::GameManager::Current()->canvas.get());
  ASSERT_NE(hud, nullptr);
  hud->ShowLevelComplete();
  ASSERT_TRUE(hud->winPanel && hud->winPanel->activeInHierarchy());
  engine::GameObject* card = Hud("LevelComplete/Panel");
  ASSERT_NE(card, nullptr);
  eng().RunFrames(50);
  EXPECT_GT(ConfettiPixelsOnTheCard(eng(), *card), 60) << "no confetti as the panel opens";

  engine::GameObject* next = hud->winPanel->children()[2].get();
  ASSERT_EQ(next->name(), "Next");
  eng().RunFrames(140);
  ASSERT_TRUE(next->activeInHierarchy());
  eng().RunFrames(40);
  EXPECT_GT(ConfettiPixelsOnTheCard(eng(), *card), 60) << "no confetti with Next";
  session_->ui().Layout();
  const engine::Rect r = next->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_EQ(session_->ui().Raycast({r.x + r.width / 2, r.y + r.height / 2}), next);
}

// Every control of a level-end panel sits on its card, and the card on the screen, at each shape
// the game supports (a phone browser's 390x844 view at three pixels a point among them): the
// buttons once hung below the card.
TEST_F(PlayScreen, TheLevelEndPanelsHoldTheirButtonsOnEveryScreenShape) {
  const auto inside = [](const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x && in.x + in.width <= out.x + out.width && in.y >= out.y &&
           in.y + in.height <= out.y + out.height;
  };
  struct Panel {
    void (Kavro::PlayHud::*show)();
    const char* card;
    std::vector<const char*> controls;
  };
  const Panel panels[] = {
      {&Kavro::PlayHud::ShowLevelComplete,
       "LevelComplete/Panel",
       {"LevelComplete/Videos/AdsGet", "LevelComplete/Videos/AdsNext", "LevelComplete/Next"}},
      {&Kavro::PlayHud::ShowLevelFailed,
       "LevelFailed/Panel",
       {"LevelFailed/Retry", "LevelFailed/AdsNext"}},
  };
  for (const auto& [w, h] : {std::pair{540, 960}, {540, 1170}, {720, 960}, {1170, 2532}}) {
    for (const Panel& panel : panels) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + panel.card);
      Start(1, w, h);
      auto* hud = dynamic_cast<Kavro::PlayHud*>(Kavro::GameManager::Current()->canvas.get());
      ASSERT_NE(hud, nullptr);
      (hud->*panel.show)();
      // Shown all at once, as with a video ready and Next come up.
      engine::GameObject* root = eng().Find("NEWCANVAS/Hud/PlayHud");
      ASSERT_NE(root, nullptr);
      std::vector<engine::GameObject*> controls;
      for (const char* path : panel.controls) {
        engine::Transform* t = root->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        for (engine::Transform* up = t; up != &root->transform(); up = up->parent())
          up->gameObject().SetActive(true);
        controls.push_back(&t->gameObject());
      }
      session_->ui().Layout();
      engine::GameObject* card = Hud(panel.card);
      ASSERT_NE(card, nullptr);
      const engine::Rect c = card->GetComponent<engine::RectTransform>()->screenRect();
      EXPECT_TRUE(inside(c, {0, 0, static_cast<float>(w), static_cast<float>(h)}))
          << "the card leaves the screen";
      for (engine::GameObject* o : controls)
        EXPECT_TRUE(inside(o->GetComponent<engine::RectTransform>()->screenRect(), c))
            << o->name() << " is not on the card";
    }
  }
}

TEST_F(PlayScreen, PauseStopsPhysicsAndResumeContinues) {
  Start(1);
  engine::Physics2D& world = session_->physics();
  Click("TopBar/PauseButton");
  ASSERT_TRUE(Shown("Pause"));
  const int64_t steps = world.stepCount();
  const auto before = Bodies();
  ASSERT_FALSE(before.empty());
  eng().RunFrames(30);
  EXPECT_EQ(world.stepCount(), steps) << "physics stepped while paused";
  int still = 0;
  for (const auto& [rb, at] : before) {
    ASSERT_TRUE(rb) << "a ball was removed while paused";
    if (rb->position() == at) ++still;
  }
  EXPECT_EQ(still, static_cast<int>(before.size()));

  Click("Pause/Resume");
  EXPECT_FALSE(Shown("Pause"));
  eng().RunFrames(30);
  EXPECT_GE(world.stepCount(), steps + 25);
  int moved = 0;
  for (const auto& [rb, at] : before)
    if (rb && (rb->position() - at).length() > 1e-3f) ++moved;
  EXPECT_GT(moved, 0) << "nothing moves after resume";
}

TEST_F(PlayScreen, OpeningTheSettingsOrTheShopPausesToo) {
  for (const char* open : {"TopBar/SettingsButton", "TopBar/ShopButton"}) {
    SCOPED_TRACE(open);
    Start(1);
    engine::Physics2D& world = session_->physics();
    Click(open);
    eng().RunFrames(1);
    const int64_t steps = world.stepCount();
    eng().RunFrames(20);
    EXPECT_EQ(world.stepCount(), steps);
    // Closing it lets the level run on.
    Click(std::string(open) == "TopBar/SettingsButton" ? "Settings/Container/Close"
                                                       : "Shop/ShopTabs/Close");
    eng().RunFrames(20);
    EXPECT_GT(world.stepCount(), steps + 10);
  }
}

TEST_F(PlayScreen, RestartDuringPlayStartsTheLevelAgain) {
  Start(1);
  const int scene = eng().activeScene().build_index;
  ASSERT_FALSE(start_.empty());
  // Played a while: the balls have fallen.
  eng().RunFrames(60);
  int fallen = 0;
  const auto played = Positions();
  for (size_t i = 0; i < played.size() && i < start_.size(); ++i)
    if ((played[i] - start_[i]).length() > 1) ++fallen;
  ASSERT_GT(fallen, 0);

  Click("TopBar/RestartButton");
  eng().RunFrames(4);
  EXPECT_EQ(eng().activeScene().build_index, scene);
  const auto now = Positions();
  ASSERT_EQ(now.size(), start_.size());
  size_t back = 0;
  for (size_t i = 0; i < now.size(); ++i)
    if ((now[i] - start_[i]).length() < 0.5f) ++back;
  EXPECT_EQ(back, now.size()) << "the balls are not back where the level starts";
  // After the first tap of the process the level plays at once, without the overlay.
  EXPECT_FALSE(Shown("Fade"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A box on screen, pixels from the bottom-left corner.
struct ScreenBox {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(engine::Vec3 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  bool empty() const { return x1 < x0; }
  bool Overlaps(const engine::Rect& r) const {
    return r.x < x1 && x0 < r.x + r.width && r.y < y1 && y0 < r.y + r.height;
  }
};

// The soil's cells, from their outlines.
ScreenBox SoilOnScreen(engine::Engine& eng, const engine::Camera& cam) {
  ScreenBox box;
  for (auto* cell : eng.FindObjectsOfType<Kavro::Poly>()) {
    if (!cell->gameObject().activeInHierarchy()) continue;
    for (const auto& p : cell->path)
      box.Add(cam.WorldToScreenPoint({static_cast<float>(p.X) / Kavro::Poly::scale,
                                      static_cast<float>(p.Y) / Kavro::Poly::scale, 0}));
  }
  return box;
}

// The truck's pictures: its body and wheels, and the counter plate on them.
ScreenBox TruckOnScreen(const Kavro::Truck& truck, const engine::Camera& cam) {
  ScreenBox box;
  std::vector<engine::SpriteRenderer*> sprites;
  truck.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(sprites);
  for (const auto* r : sprites) {
    if (!r->enabled() || !r->gameObject().activeInHierarchy() || !r->sprite) continue;
    const engine::Sprite& s = *r->sprite;
    const float w = s.rect.width / s.pixelsPerUnit, h = s.rect.height / s.pixelsPerUnit;
    const float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h;
    for (const float x : {x0, x0 + w})
      for (const float y : {y0, y0 + h})
        box.Add(cam.WorldToScreenPoint(r->transform().TransformPoint({x, y, 0})));
  }
  return box;
}

// The buttons of the HUD: the top bar's and the hint button, those shown now.
std::vector<engine::GameObject*> ShownButtons(engine::GameObject* bar, engine::GameObject* hint) {
  std::vector<engine::GameObject*> all, shown;
  if (bar)
    for (auto& child : bar->children()) all.push_back(child.get());
  all.push_back(hint);
  for (engine::GameObject* b : all)
    if (b && b->activeInHierarchy() && b->GetComponent<engine::Button>()) shown.push_back(b);
  return shown;
}

// At 9:16, 9:19.5 and 3:4, with the truck at the middle, the right and the left of the level, every
// button of the HUD is wholly on screen and covers neither the soil nor the truck: as play starts,
// and once the camera has come down to the truck at the end.
TEST_F(PlayScreen, NoHudButtonCoversThePlayFieldOrTheTruck) {
  struct Shape {
    const char* label;
    int w, h;
  };
  for (const int level : {1, 3, 23})
    for (const Shape& s :
         {Shape{"9:16", 1080, 1920}, Shape{"9:19.5", 1080, 2340}, Shape{"3:4", 1080, 1440}}) {
      SCOPED_TRACE(std::string(s.label) + " level " + std::to_string(level));
      Start(level, s.w, s.h);
      session_->ui().Layout();
      engine::Camera* cam = engine::Camera::main();
      ASSERT_NE(cam, nullptr);
      const Kavro::Truck* truck = Kavro::Truck::InScene();
      ASSERT_NE(truck, nullptr);
      const auto buttons = ShownButtons(Hud("TopBar"), Hud("HintButton"));
      // Level 1 hides only its back arrow.
      EXPECT_GE(buttons.size(), level == 1 ? 8u : 9u);

      const ScreenBox soil = SoilOnScreen(eng(), *cam);
      ASSERT_FALSE(soil.empty()) << "no soil on screen";
      EXPECT_GE(soil.x0, -2.0f) << "the soil runs off the left edge";
      EXPECT_LE(soil.x1, s.w + 2.0f) << "the soil runs off the right edge";
      const ScreenBox lorry = TruckOnScreen(*truck, *cam);
      ASSERT_FALSE(lorry.empty()) << "the truck has no picture";
      for (engine::GameObject* button : buttons) {
        SCOPED_TRACE(button->name());
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, s.w);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.height, s.h);
        EXPECT_FALSE(soil.Overlaps(r)) << "the button covers the soil";
        EXPECT_FALSE(lorry.Overlaps(r)) << "the button covers the truck";
      }

      const auto* framing = cam->GetComponent<Kavro::LevelFraming>();
      const auto framed = framing ? framing->framedHeight() : std::nullopt;
      engine::Vec3 view = cam->transform().position();
      view.y = framed ? *framed : Kavro::CameraFollow::kTruckHeight;
      cam->transform().SetPosition(view);
      const ScreenBox parked = TruckOnScreen(*truck, *cam);
      EXPECT_GT(parked.y0, 0.0f) << "the camera at the truck does not show it";
      for (engine::GameObject* button : buttons) {
        SCOPED_TRACE(button->name());
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_FALSE(parked.Overlaps(r)) << "the button covers the truck";
      }
      session_.reset();
    }
}

// At the phone's tall shape and the tablet's (9:16 keeps the scenes' own framing), for a short
// level and two tall ones: the soil shows whole, its top below
// the goal bar (the HUD's lowest row, which a drag begun on stays with), and the truck sits at the
// bottom of the screen, not above a third of it left empty. The view stays so while the camera
// follow trails a falling ball and once it has come to the truck.
TEST_F(PlayScreen, EachScreenShapeFramesTheLevelBetweenTheGoalBarAndTheBottom) {
  struct Shape {
    const char* label;
    int w, h;
  };
  for (const int level : {1, 35, 92})
    for (const Shape& s : {Shape{"540x1170", 540, 1170}, Shape{"720x960", 720, 960}}) {
      SCOPED_TRACE(std::string(s.label) + " level " + std::to_string(level));
      Start(level, s.w, s.h);
      engine::GameObject* goal = Hud("TopBar/Goal");
      ASSERT_TRUE(goal && goal->activeInHierarchy()) << "the goal bar is not shown";
      engine::Camera* cam = engine::Camera::main();
      ASSERT_NE(cam, nullptr);
      const Kavro::Truck* truck = Kavro::Truck::InScene();
      ASSERT_NE(truck, nullptr);
      const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        session_->ui().Layout();
        const engine::Rect bar = goal->GetComponent<engine::RectTransform>()->screenRect();
        const ScreenBox soil = SoilOnScreen(eng(), *cam);
        ASSERT_FALSE(soil.empty());
        EXPECT_LE(soil.y1, bar.y) << "the soil's top is under the goal bar";
        EXPECT_GE(soil.x0, 0.0f) << "the soil runs off the left edge";
        EXPECT_LE(soil.x1, static_cast<float>(s.w)) << "the soil runs off the right edge";
        const ScreenBox lorry = TruckOnScreen(*truck, *cam);
        ASSERT_FALSE(lorry.empty());
        EXPECT_GE(lorry.y0, 0.0f) << "the truck runs off the bottom";
        EXPECT_GE(lorry.y0, Kavro::HudBands::InScene().bottom - 1.0f)
            << "the truck stands under the reward pills";
        EXPECT_LT(lorry.y0, 0.1f * static_cast<float>(s.h))
            << "the screen is empty below the truck";
      };
      check("as play starts");
      engine::GameObject* ball = nullptr;
      for (auto* rb : eng().FindObjectsOfType<engine::Rigidbody2D>())
        if (rb->bodyType() == engine::RigidbodyType2D::Dynamic &&
            rb->gameObject().activeInHierarchy())
          ball = &rb->gameObject();
      ASSERT_NE(ball, nullptr);
      auto* context = Kavro::LevelContext::Current();
      ASSERT_NE(context, nullptr);
      // A sand ball falling past the truck's height sets the camera's target.
      ball->transform().SetPosition({ball->transform().position().x, -5, 0});
      context->SetCameraTarget(ball, ball->transform().position());
      eng().RunFrames(120);
      check("while the camera trails a ball");
      context->SetCameraTarget(&truck->gameObject(), truck->transform().position());
      eng().RunFrames(120);
      check("once the camera has come to the truck");
      session_.reset();
    }
}

// A level keeps its sand through restarts in the same run and a new launch; the next level shows
// another.
TEST_F(PlayScreen, EachLevelKeepsItsSandThroughRestartsAndLaunches) {
  const auto sand = [&] {
    const Kavro::GameManager* gm = Kavro::GameManager::Current();
    return gm ? gm->sandTextureNumber : -1;
  };
  Start(6, 540, 960);
  const int first = sand();
  ASSERT_GE(first, 2);
  for (int restart = 0; restart < 4; ++restart) {
    eng().LoadSceneNow(6);
    eng().RunFrames(3);
    EXPECT_EQ(sand(), first) << "restart " << restart;
  }
  Load(6, 540, 960);
  EXPECT_EQ(sand(), first) << "a new launch";
  Load(7, 540, 960);
  EXPECT_NE(sand(), first) << "the next level";
}

// Every level as the player first sees it and as play starts, each level loaded once:
// - under "tap to play" its soil shows whole below the HUD's buttons, at 9:16 for every level and
//   at the other shapes for the tall ones, whose soil reaches highest;
// - in play every solid piece has a picture of its own: a collider on an object that draws
//   nothing is drawn as a plain shape of its collider, a placeholder no player should see (a bag
//   whose picture sat on a child showed as a flat purple disc).
TEST_F(PlayScreen, EveryLevelShowsItsSoilBelowTheHudAndAPictureForEachPiece) {
  struct Shape {
    const char* label;
    int w, h;
  };
  const Shape phone{"9:16", 1080, 1920};
  const auto check = [&](int level, const Shape& s, bool then_play) {
    SCOPED_TRACE(std::string(s.label) + " level " + std::to_string(level));
    Load(level, s.w, s.h);
    session_->ui().Layout();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const ScreenBox soil = SoilOnScreen(eng(), *cam);
    ASSERT_FALSE(soil.empty()) << "no soil on screen";
    for (engine::GameObject* button : ShownButtons(Hud("TopBar"), Hud("HintButton"))) {
      SCOPED_TRACE(button->name());
      const engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
      EXPECT_FALSE(soil.Overlaps(r)) << "the button covers the soil";
    }
    if (!then_play) return;
    kavro_app::TapPlayOverlay();
    eng().RunFrames(2);
    for (auto* collider : eng().FindObjectsOfType<engine::Collider2D>()) {
      const engine::GameObject& o = collider->gameObject();
      if (!collider->enabled() || collider->isTrigger() || !o.activeInHierarchy()) continue;
      EXPECT_NE(o.GetComponent<engine::Renderer>(), nullptr) << o.path() << " has no picture";
    }
  };
  Load(1);
  const int levels = Kavro::LevelRange::Count() + 1;
  ASSERT_GT(levels, 50);
  for (int level = 1; level < levels; ++level) check(level, phone, true);
  for (const int level : {52, 57})
    for (const Shape& s : {Shape{"9:19.5", 1080, 2340}, Shape{"3:4", 1080, 1440}})
      check(level, s, false);
}

// A save that cannot reach the file is told on the play screen, in the HUD's own message box.
TEST_F(PlayScreen, AFailedSaveIsToldInTheHudsMessageBox) {
  Start(1);
  ASSERT_FALSE(Shown("MessageBox")) << "the box stays hidden until there is something to say";
  const auto file = engine::PlayerPrefs::OpenPath();
  ASSERT_FALSE(file.empty());
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('held', 'int', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  engine::PlayerPrefs::SetInt("CoinNuber", 7);
  kavro_app::SaveProblemNotice notice;
  notice.AfterFrame();
  eng().RunFrames(1);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  ASSERT_TRUE(Shown("MessageBox"));
  auto* text = Hud("MessageBox/Text")->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text.find("Progress cannot be saved: "), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("database is locked"), std::string::npos) << text->text;
  EXPECT_TRUE(engine::PlayerPrefs::Flush());
  // The notice fades on its own and the play screen goes on.
  eng().RunFrames(150);
  EXPECT_FALSE(Shown("MessageBox"));
}

}  // namespace
