// Wake, start, play button, level set-up and clean-up of the game manager.
#include <gtest/gtest.h>

#include "engine/core/quality_settings.h"
#include "engine/render/mesh_renderer.h"
#include "game/soil/soil_path.h"
#include "tests/game/manager/manager_fixture.h"

namespace manager_test {
namespace {

using Kavro::GameManager;
using Kavro::GameState;

TEST_F(ManagerTest, WakeThenStartInOrder) {
  engine::QualitySettings::Current() = {};
  eng().LoadSceneNow("Grid");
  GameManager* gm = GameManager::Current();
  ASSERT_NE(gm, nullptr);

  // Woken, not started.
  EXPECT_EQ(flow.changes, std::vector<GameState>{GameState::loading});
  ASSERT_NE(gm->playerData, nullptr);
  EXPECT_EQ(gm->playerData->level_id, 1);
  EXPECT_EQ(gm->levelData, nullptr);
  ASSERT_NE(gm->localDB, nullptr);
  EXPECT_EQ(gm->localDB->server_url, gm->server_url);
  EXPECT_FALSE(gm->server_url.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString("db_version"), "LocalDB006.db");
  EXPECT_EQ(gm->mainMenuLevelID, 1177);
  EXPECT_EQ(engine::QualitySettings::Current().target_frame_rate, 60);
  EXPECT_FALSE(eng().Find("MyBall"));  // made inactive
  EXPECT_EQ(gm->cam.get(), eng().Find("Main Camera"));
  EXPECT_EQ(gm->circradius.size(), 1u);
  EXPECT_EQ(gm->obj_Ui.get(), nullptr);

  Step();
  EXPECT_EQ(flow.changes, (std::vector<GameState>{GameState::loading, GameState::mainView}));
  ASSERT_TRUE(gm->obj_Ui);
  ASSERT_TRUE(gm->canvas);
  // Shop entries reset from the last found to the first, balls before cars, then the panels
  // hide again.
  EXPECT_EQ(Notes(),
            (std::vector<std::string>{"reset ball2", "reset ball1", "reset car1", "FinishUpdate"}));
  EXPECT_EQ(gm->balls_Com.size(), 2u);
  EXPECT_EQ(gm->cars_Com.size(), 1u);
  EXPECT_FALSE(gm->obj_Ui->transform().Find("Shop")->gameObject().activeSelf());
  EXPECT_GE(gm->sandTextureNumber, 2);
  EXPECT_LE(gm->sandTextureNumber, 7);
  EXPECT_NE(gm->sandTexture, nullptr);
  ASSERT_TRUE(gm->themePack);
  EXPECT_EQ(gm->themePack->themeList.size(), 1u);
  // Before play the soil is only shown: there is no level record yet. It comes on the next
  // frame; this frame's picture, which lacks it, is held back.
  EXPECT_TRUE(Cells().empty());
  EXPECT_TRUE(eng().pictureHeld());
  Step();
  EXPECT_FALSE(eng().pictureHeld());
  EXPECT_EQ(gm->levelData, nullptr);
  EXPECT_FALSE(Cells().empty());
}

TEST_F(ManagerTest, SecondManagerLeavesTheFirstInCharge) {
  GameManager& first = LoadGrid();
  engine::GameObject* extra = eng().CreateObject("Second");
  auto* second = extra->AddComponent<GameManager>();
  Step(2);
  EXPECT_EQ(GameManager::Current(), &first);
  EXPECT_EQ(second->playerData, nullptr);
  EXPECT_EQ(second->localDB, nullptr);
  EXPECT_TRUE(second->cam);  // the first wake steps still ran
  EXPECT_FALSE(second->obj_Ui);
  EXPECT_EQ(eng().FindObjectsOfType<TestCanvas>().size(), 1u);
  EXPECT_EQ(flow.changes.size(), 2u);
}

TEST_F(ManagerTest, PlayButtonStartsTheLevel) {
  GameManager& gm = LoadGrid();
  gm.PlayButtonTapped();

  auto* canvas = static_cast<TestCanvas*>(gm.canvas.get());
  EXPECT_TRUE(canvas->fadeHidden);
  EXPECT_TRUE(canvas->started);
  EXPECT_EQ(eng().FindObjectOfType<FakeRules>()->plays, 1);
  EXPECT_EQ(gm.playTaps, 1);
  EXPECT_EQ(flow.current, GameState::gameView);
  engine::GameObject* group = eng().Find("Group");
  ASSERT_NE(group, nullptr);
  auto* sand = group->transform().Find("Sand1");
  EXPECT_EQ(sand->gameObject().tag(), "NORMALBALL");
  EXPECT_FALSE(sand->gameObject().GetComponent<TestSandColor>()->enabled());
  EXPECT_TRUE(eng().Find("MyBall"));
  EXPECT_TRUE(eng().Find("Main Camera")->GetComponent<TestFollow>()->enabled());
  // gameView started the level once.
  ASSERT_NE(gm.levelData, nullptr);
  EXPECT_EQ(gm.totalBalls, 2);
  EXPECT_EQ(gm.ballsLeft, 2);
  // The level's records name the scene's own build index.
  EXPECT_EQ(gm.playerData->level_id, eng().activeScene().build_index);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id"), eng().activeScene().build_index);
  EXPECT_EQ(gm.levelData->level_id, eng().activeScene().build_index);
}

// The soil shown under "tap to play" comes on the frame after Start; a tap before it (a script's
// play on the level's first frame) gets the level set up once, with no shown soil left over.
TEST_F(ManagerTest, ATapBeforeTheShownFrameSetsTheLevelUpOnce) {
  GameManager& gm = LoadGrid();
  EXPECT_FALSE(gm.levelObjects);
  gm.PlayButtonTapped();
  ASSERT_NE(gm.levelData, nullptr);
  const std::vector<Kavro::Poly*> cells = Cells();
  ASSERT_FALSE(cells.empty());
  Step(2);
  EXPECT_EQ(Cells(), cells);
  EXPECT_EQ(gm.levelObjects->size(), cells.size());
}

TEST_F(ManagerTest, SoilGridSizes) {
  struct Case {
    int rows, cols;
    size_t cells;
  };
  for (Case c : {Case{3, 2, 6}, Case{1, 1, 1}, Case{0, 2, 0}, Case{3, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
    GameManager& gm = LoadGrid(/*withItems=*/false);
    gm.cellsAlongX = c.rows;
    gm.cellsAlongY = c.cols;
    gm.StartLevel(1);
    EXPECT_EQ(Cells().size(), c.cells);
    EXPECT_EQ(gm.levelObjects->size(), c.cells);
    EXPECT_EQ(gm.totalBalls, 0);
    EXPECT_EQ(gm.ballsLeft, 0);
  }
}

TEST_F(ManagerTest, ThreeByTwoGridCoversFourToSixteenByFourToTwelve) {
  GameManager& gm = LoadGrid(/*withItems=*/false);
  gm.StartLevel(1);
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 6u);
  Kavro::soil::PathBounds all{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (auto* cell : cells) {
    EXPECT_EQ(cell->gameObject().name(), "Poly");
    EXPECT_EQ(cell->gameObject().parent(), eng().Find("GameLevel/Soil"));
    const auto b = Kavro::soil::BoundsOf(cell->path);
    EXPECT_EQ(b.maxX - b.minX, 400);
    EXPECT_EQ(b.maxY - b.minY, 400);
    all.minX = std::min(all.minX, b.minX);
    all.minY = std::min(all.minY, b.minY);
    all.maxX = std::max(all.maxX, b.maxX);
    all.maxY = std::max(all.maxY, b.maxY);
  }
  EXPECT_EQ(all.minX, 400);
  EXPECT_EQ(all.maxX, 1600);
  EXPECT_EQ(all.minY, 400);
  EXPECT_EQ(all.maxY, 1200);
  EXPECT_NEAR(SoilArea(), 96.0, 1e-9);
}

// Every ball item cuts the same holes again; the second round removes nothing more.
TEST_F(ManagerTest, BallItemsCutTheLevelHolesOncePerItem) {
  GameManager& gm = LoadGrid(/*withItems=*/false);
  gm.testBallItem.resize(1);
  gm.StartLevel(1);
  const double oneItem = SoilArea();
  EXPECT_EQ(gm.circradius, std::vector<float>{1.5f});
  EXPECT_LT(oneItem, 96.0 - 4.0);  // at least the 2 x 2 clearing went

  gm.testBallItem.resize(2);
  gm.StartLevel(1);
  Step();
  EXPECT_NEAR(SoilArea(), oneItem, 1e-6);
  EXPECT_EQ(gm.totalBalls, 2);
  EXPECT_EQ(gm.ballsLeft, 2);
  EXPECT_EQ(gm.levelData->ballItems.size(), 2u);
}

TEST_F(ManagerTest, CleanupDestroysEveryCellIncludingSplitPieces) {
  GameManager& gm = LoadGrid(/*withItems=*/false);
  gm.StartLevel(1);
  // A cut right across the bottom row of cells splits each of them in two.
  gm.CutRoundedLine({2, 6}, {18, 6}, 1.0f);
  const size_t made = gm.levelObjects->size();
  EXPECT_GT(made, 6u);
  std::vector<engine::Ref<engine::GameObject>> all = *gm.levelObjects;

  gm.CleanupLevel();
  EXPECT_TRUE(gm.levelObjects->empty());
  EXPECT_EQ(gm.marker.get(), nullptr);  // none in this scene; parking it is skipped
  EXPECT_FALSE(gm.tutHandPressed);
  EXPECT_TRUE(Cells().empty());  // out of the level at once
  Step();
  for (auto& o : all) EXPECT_FALSE(o);
  EXPECT_EQ(eng().Find("GameLevel/Soil")->transform().childCount(), 0);
}

// Pieces a cut splits off are drawn with the level's sand, face and walls, as the cells they came
// from: a piece drawn without it shows as a lit white patch at the cut.
TEST_F(ManagerTest, PiecesACutSplitsOffWearTheLevelsSand) {
  GameManager& gm = LoadGrid(/*withItems=*/false);
  gm.StartLevel(1);
  ASSERT_NE(gm.sandTexture, nullptr);
  const size_t grid = Cells().size();
  gm.CutRoundedLine({2, 6}, {18, 6}, 1.0f);
  ASSERT_GT(Cells().size(), grid);
  for (Kavro::Poly* cell : Cells()) {
    std::vector<engine::MeshRenderer*> renderers;
    cell->gameObject().GetComponentsInChildren(renderers, true);
    ASSERT_EQ(renderers.size(), 2u);
    for (auto* r : renderers) {
      ASSERT_NE(r->sharedMaterial(), nullptr) << r->gameObject().path();
      EXPECT_EQ(r->sharedMaterial()->mainTexture(), gm.sandTexture) << r->gameObject().path();
    }
  }
}

TEST_F(ManagerTest, StartLevelAgainRebuildsAFreshGrid) {
  GameManager& gm = LoadGrid(/*withItems=*/false);
  gm.StartLevel(1);
  gm.CutRoundHoleAt({8, 8, 0}, 2.0f);
  gm.StartLevel(2);
  Step();
  EXPECT_EQ(Cells().size(), 6u);
  EXPECT_NEAR(SoilArea(), 96.0, 1e-9);
  EXPECT_EQ(gm.playerData->level_id, 2);
  EXPECT_EQ(gm.lastLevel_id, 2);
}

TEST_F(ManagerTest, MissingLevelParentsAreReportedNotFatal) {
  eng().LoadSceneNow("Empty");
  GameManager* gm = GameManager::Current();
  ASSERT_NE(gm, nullptr);
  gm->cellsAlongX = 2;
  gm->cellsAlongY = 2;
  eng().Find("GameLevel/Soil")->SetActive(false);
  engine::LogCapture log;
  Step();
  gm->StartLevel(1);
  gm->PausePhysics();
  gm->ResumePhysics();
  EXPECT_TRUE(log.Contains("no \"GameLevel/Soil\""));
  EXPECT_TRUE(log.Contains("no canvas resource") || gm->obj_Ui);
  EXPECT_TRUE(Cells().empty());
}

}  // namespace
}  // namespace manager_test
