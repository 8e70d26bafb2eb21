// Pause and resume by broadcast, explosions, bumpers, baskets and the explosion flash.
#include <gtest/gtest.h>

#include "game/explosion.h"
#include "tests/game/manager/manager_fixture.h"

namespace manager_test {
namespace {

using Kavro::GameManager;
using Kavro::GameState;

// The grid level in play without its holes, with a local database that notes its calls.
class ManagerEventsTest : public ManagerTest {
 protected:
  // LoadGrid has already run the first frame, so the scene's behaviours are started before level 1
  // begins. The notes are cleared last to drop what that frame wrote.
  GameManager& Play() {
    GameManager& gm = LoadGrid(/*withItems=*/false);
    gm.StartLevel(1);
    flow.current = GameState::gameView;
    auto spy = std::make_unique<SpyDB>("LocalDB006.db", "0", "");
    db = spy.get();
    gm.localDB = std::move(spy);
    Notes().clear();
    return gm;
  }
  // The scene must hold a TestBall, since the result of the search is dereferenced at once.
  TestBall& Ball() { return *eng().FindObjectOfType<TestBall>(); }
  // Owned by gm.localDB, and valid only while that still holds the spy.
  SpyDB* db = nullptr;
};

// The repeated pause and the repeated resume must send nothing, so the probes on the bomb and the
// ball note each message once. isShowingSolution follows physicsPaused in both directions.
TEST_F(ManagerEventsTest, PauseAndResumeReachBallsAndObstaclesOnce) {
  GameManager& gm = Play();
  engine::LogCapture log;
  gm.PausePhysics();
  gm.PausePhysics();
  EXPECT_TRUE(gm.physicsPaused);
  EXPECT_TRUE(gm.isShowingSolution);
  gm.ResumePhysics();
  EXPECT_FALSE(gm.physicsPaused);
  EXPECT_FALSE(gm.isShowingSolution);
  gm.ResumePhysics();
  EXPECT_EQ(Notes(),
            (std::vector<std::string>{"bomb Pause", "ball Pause", "bomb Resume", "ball Resume"}));
  EXPECT_EQ(log.Count("Pause Physics"), 1);
  EXPECT_EQ(log.Count("Resume Physics"), 1);
}

TEST_F(ManagerEventsTest, DeliveriesCountDownAndCompleteTheLevelOnce) {
  GameManager& gm = Play();
  gm.ballsLeft = 2;
  engine::LogCapture log;
  const Kavro::BallItem item;

  gm.BallEnteredBasket(Ball(), item, /*correctColor=*/false);
  EXPECT_EQ(gm.ballsLeft, 2);
  // Six objects are the cells of the 3 by 2 grid. A wrong delivery adds none, while the correct
  // one below adds the GoalParty effect as the seventh.
  EXPECT_TRUE(gm.levelObjects->size() == 6u);
  EXPECT_TRUE(log.Contains("wrong ball in wrong basket"));

  gm.BallEnteredBasket(Ball(), item, true);
  EXPECT_EQ(gm.ballsLeft, 1);
  EXPECT_TRUE(log.Contains("balls left:1"));
  ASSERT_EQ(gm.levelObjects->size(), 7u);
  EXPECT_EQ(gm.levelObjects->back()->name(), "GoalParty");
  EXPECT_TRUE(flow.completions.empty());

  // Set before the last delivery, the one that looks up the next level. With the default 0 there
  // would be no UnlockLevel note.
  db->nextLevel = 4;
  gm.BallEnteredBasket(Ball(), item, true);
  EXPECT_EQ(gm.ballsLeft, 0);
  EXPECT_EQ(log.Count("level completed"), 1);
  EXPECT_EQ(flow.completions, (std::vector<std::pair<int, bool>>{{1, false}}));
  EXPECT_EQ(Notes(),
            (std::vector<std::string>{"AddTimeSpent 1", "DidSolveLevel 1",
                                      "FindNextLevelIDInStage 1", "UnlockLevel 4 upload"}));
  // lastTime starts at -1, so a value from 0 up proves that a time was really handed over.
  EXPECT_GE(db->lastTime, 0.0f);
  EXPECT_LT(db->lastTime, 15.0f);
}

TEST_F(ManagerEventsTest, DeliveryOutsideThePlayScreenChangesNothing) {
  GameManager& gm = Play();
  // With one ball left, a correct delivery would complete the level if the screen state were not
  // checked first.
  gm.ballsLeft = 1;
  flow.current = GameState::levelCompletedView;
  gm.BallEnteredBasket(Ball(), {}, true);
  EXPECT_EQ(gm.ballsLeft, 1);
  EXPECT_EQ(gm.levelObjects->size(), 6u);
  EXPECT_TRUE(flow.completions.empty());
}

TEST_F(ManagerEventsTest, CompletionLongAfterTheLastReleaseAddsNoTime) {
  GameManager& gm = Play();
  gm.ballsLeft = 1;
  // Runs 64 frames of 0.25 s without a release. The level still completes, but AddTimeSpent is
  // absent from the notes, and with nextLevel at 0 so is UnlockLevel.
  eng().RunSeconds(16.0f, 0.25f);
  gm.BallEnteredBasket(Ball(), {}, true);
  EXPECT_EQ(flow.completions.size(), 1u);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"DidSolveLevel 1", "FindNextLevelIDInStage 1"}));
}

TEST_F(ManagerEventsTest, BallExplosionDigsAStarAndShowsItsEffects) {
  GameManager& gm = Play();
  const double before = SoilArea();
  EXPECT_TRUE(gm.TriggerBallExplosion(Ball()));
  // Scale 0.5: a 20-point star between radius 4 and 2.75 around (10, 10), all inside the soil.
  const double removed = before - SoilArea();
  // The area removed must lie between the circles through the star's inner and outer points, about
  // 23.8 and 50.3.
  EXPECT_GT(removed, 3.14159 * 2.75 * 2.75);
  EXPECT_LT(removed, 3.14159 * 4.0 * 4.0);
  ASSERT_EQ(gm.levelObjects->empty(), false);
  engine::GameObject* party = gm.levelObjects->back().get();
  ASSERT_EQ(party->name(), "BombParty");
  // shownAt starts at -1, so 0.5 shows that Show ran and was given the ball's scale.
  EXPECT_FLOAT_EQ(party->GetComponent<TestEffect>()->shownAt, 0.5f);
  EXPECT_EQ(party->transform().position(), (engine::Vec3{10, 10, 0}));
  auto flashes = eng().FindObjectsOfType<Kavro::Explosion>();
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_FLOAT_EQ(flashes[0]->transform().localScale().x, 0.5f);
  EXPECT_TRUE(Notes().empty());  // a ball's explosion sends no blast message
}

TEST_F(ManagerEventsTest, BombExplosionTellsBallsAndObstacles) {
  GameManager& gm = Play();
  auto* bomb = eng().FindObjectOfType<TestBomb>();
  EXPECT_TRUE(gm.TriggerBombExplosion(*bomb));
  // The bomb hears its own blast, and before the ball does. The name after "from" is that of the
  // object whose component came with the message.
  EXPECT_EQ(Notes(), (std::vector<std::string>{"bomb BombDidExplode from Bomb",
                                               "ball BombDidExplode from Bomb"}));
  // 96 is the full grid, six cells of 4 by 4. At least 23.8 of it must go, which leaves less than
  // about 72.2.
  EXPECT_LT(SoilArea(), 96.0 - 3.14159 * 2.75 * 2.75);
}

TEST_F(ManagerEventsTest, BumperCutsABoxAboveItsObstacle) {
  GameManager& gm = Play();
  auto* bumper = eng().FindObjectOfType<TestBumper>();
  bumper->record.pos = {10, 6};  // centre of the cut: 3 up, (10, 9); box 7..13 x 6.5..11.5
  EXPECT_TRUE(gm.TriggerBumper(*bumper));
  // The box is 6 wide and 5 high and lies wholly within the soil, 4..16 by 4..12, so all 30 units
  // are removed.
  EXPECT_NEAR(96.0 - SoilArea(), 30.0, 1e-6);
}

TEST_F(ManagerEventsTest, FlashSitsOverTheBlastAndGoesAfterThreeSeconds) {
  Play();
  // The camera (orthographic, half height 12) looks at (10, 8): (10, 20) is the top middle.
  const engine::GameObject* tpl = eng().resources().LoadTemplate("Explosion");
  ASSERT_NE(tpl, nullptr);
  engine::GameObject* flash = eng().Instantiate(*tpl, {10, 20, 0}, engine::Quat::Identity());
  // The Ref turns false once the object is destroyed, which the raw flash pointer cannot show.
  engine::Ref<engine::GameObject> ref = flash;
  auto* explosion = flash->GetComponent<Kavro::Explosion>();
  explosion->Show(2.0f);
  // Positions count from the middle of the screen, so the top middle is x 0 and y plus half the
  // screen height.
  EXPECT_NEAR(explosion->currentPos.x, 0.0f, 1e-3);
  EXPECT_NEAR(explosion->currentPos.y, 0.5f * static_cast<float>(eng().screenHeight()), 1e-2);
  EXPECT_EQ(explosion->currentPos.z, -1.0f);
  EXPECT_EQ(flash->transform().localScale(), (engine::Vec3{2, 2, 2}));
  // At 2.5 s the flash must still exist; another 0.7 s makes 3.2 s and passes its three seconds.
  eng().RunSeconds(2.5f, 0.1f);
  EXPECT_TRUE(ref);
  eng().RunSeconds(0.7f, 0.1f);
  EXPECT_FALSE(ref);
}

// The reward comes by the message a scene binding sends to the manager's object; the shipped
// database configures no hints for it, so only the collection is remembered.
TEST_F(ManagerEventsTest, EasterEggBindingAddsTheConfiguredNothingAndIsRemembered) {
  GameManager& gm = Play();
  const int before = gm.playerData->solutions;
  // Destroys the spy, so db must not be used from here on.
  gm.localDB = std::make_unique<Kavro::LocalDB>("LocalDB006.db", "0", "");
  ASSERT_EQ(engine::PlayerPrefs::GetInt("easter_egg_collected"), 0);
  // SendMessage returns how many receivers handled the message: one for the reward, none for the
  // unknown name below.
  EXPECT_EQ(gm.gameObject().SendMessage("EasterEggReward"), 1);
  EXPECT_EQ(gm.playerData->solutions, before);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("easter_egg_collected"), 1);
  EXPECT_EQ(gm.gameObject().SendMessage("NoSuchBinding"), 0);
}

}  // namespace
}  // namespace manager_test
