/*
 * Fills a type registry with the behaviour classes that scene and template files can name. The one
 * function first lets four engine layers add their own types, then binds the game's classes, block
 * by block, to the text the data uses for them. It keeps no state: everything goes into the
 * registry the caller passes in. The string is the contract with the data files and the template
 * argument the contract with the code, so a class can be renamed freely while its string has to
 * stay. A new behaviour needs its header above and one line below.
 */
#include "app/type_factory.h"

#include "app/demo/demo_behaviours.h"
#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "economy/coasting_wheel.h"
#include "economy/daily_reward_view.h"
#include "economy/key_timer.h"
#include "economy/level_resume_service.h"
#include "economy/lucky_turntable.h"
#include "economy/menu_ad_page.h"
#include "economy/prize_roll.h"
#include "economy/rare_prize_list.h"
#include "economy/reward_centre.h"
#include "economy/reward_window.h"
#include "economy/sdk_demo.h"
#include "economy/shop_shelf.h"
#include "economy/show_in_game_icon.h"
#include "economy/timed_reward_view.h"
#include "engine/audio/audio_types.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/effects/splitter.h"
#include "game/effects/star_party.h"
#include "game/explosion.h"
#include "game/game_manager.h"
#include "game/prefabs/editor_view_script.h"
#include "game/prefabs/prefab_manager.h"
#include "game/server/exponential_backoff.h"
#include "game/soil/poly.h"
#include "game/solution/finger_marker.h"
#include "game/solution/solution_script.h"
#include "modes/basket/arc_wall_script.h"
#include "modes/basket/ball_script.h"
#include "modes/basket/basket_rules.h"
#include "modes/basket/basket_script.h"
#include "modes/basket/bomb_script.h"
#include "modes/basket/bumper_script.h"
#include "modes/basket/level_cell.h"
#include "modes/basket/obstacle_script.h"
#include "modes/basket/puzzle_hud.h"
#include "modes/basket/stage_page.h"
#include "modes/basket/stage_picker.h"
#include "modes/basket/stage_view.h"
#include "modes/sand_ball/ball_bag.h"
#include "modes/sand_ball/camera_follow.h"
#include "modes/sand_ball/dig_coach.h"
#include "modes/sand_ball/find_path.h"
#include "modes/sand_ball/gate.h"
#include "modes/sand_ball/gradient_sprite.h"
#include "modes/sand_ball/level_framing.h"
#include "modes/sand_ball/path_grid.h"
#include "modes/sand_ball/portal.h"
#include "modes/sand_ball/run_helpers.h"
#include "modes/sand_ball/sand_ball.h"
#include "modes/sand_ball/sand_ball_rules.h"
#include "modes/sand_ball/sand_bomb.h"
#include "modes/sand_ball/truck.h"
#include "platform/core/application_manager.h"
#include "platform/core/optimize_fps.h"
#include "platform/core/system_util.h"
#include "screens/admin_settings_view.h"
#include "screens/coin_ui_show.h"
#include "screens/hint_button.h"
#include "screens/home_screen.h"
#include "screens/label_text.h"
#include "screens/localization_manager.h"
#include "screens/message_box.h"
#include "screens/nq_notification_manager.h"
#include "screens/play_hud.h"
#include "screens/select_level.h"
#include "screens/settings_view.h"
#include "screens/ui_manager.h"
#include "screens/view_script.h"
#include "screens/win_confetti.h"
#include "services/ads/ad_facade.h"
#include "services/ads/ad_notice.h"
#include "services/ads/ad_sdk_bridge.h"
#include "services/ads/ad_view.h"
#include "services/analytics/analytics_facade.h"

namespace kavro_app {

// Data name (as scene and template files write it) -> class. The engine's own types (bodies,
// colliders, renderers, interface widgets, audio sources) are named after their classes and listed
// in their layer's Register*Types.
void RegisterAllTypes(engine::TypeRegistry& types) {
  using namespace Kavro;
  // The four engine layers write into the same registry as the game classes below, so a new data
  // name must differ from the engine's names as well as from the game's.
  engine::RegisterPhysicsTypes(types);
  engine::RegisterRenderTypes(types);
  engine::RegisterUiTypes(types);
  engine::RegisterAudioTypes(types);

  // Platform, game core and soil.
  types.Register<pqutil::ApplicationManager>("ApplicationManager");
  // The class is SystemInfo, but files say "SystemUtil". Where the two differ, searching the data
  // for the class name finds nothing; search for the string. The pqutil classes are qualified
  // because the using directive above opens only Kavro.
  types.Register<pqutil::SystemInfo>("SystemUtil");
  types.Register<pqutil::FrameRateTuner>("OptimizeFPS");
  types.Register<PrefabManager>("PrefabManager");
  types.Register<EditorViewScript>("EditorViewScript");
  types.Register<GameManager>("GameManager");
  types.Register<Explosion>("Explosion");
  types.Register<Poly>("Poly");
  types.Register<ExponentialBackoff>("ExponentialBackoff");

  // Ads and analytics.
  types.Register<AdFacade>("VHTAdmobUtil");
  types.Register<AdSdkBridge>("IronSourceUtil");
  types.Register<AdView>("AdView");
  types.Register<AdNotice>("AdNotice");
  types.Register<AnalyticsFacade>("AnalyticsUtil");

  // The sand-ball run.
  types.Register<SandBall>("BALLcolor");
  // Letter case is part of a data name: the lower-case k at the end has to match the files
  // exactly.
  types.Register<Truck>("TRUCk");
  types.Register<SandBallRules>("SandBallRules");
  // Two bomb classes are registered: SandBomb here as "BOMB", and the basket puzzle's BombScript
  // further down under its own class name. They come from different modes and do not stand in for
  // each other.
  types.Register<SandBomb>("BOMB");
  types.Register<Gate>("gaTES");
  types.Register<Portal>("PORTS");
  types.Register<BallBag>("largeball");
  types.Register<CameraConfetti>("colorsman");
  // This string and its neighbours tell nothing about the class they select, so this table is the
  // place to look when a data file names one of them.
  types.Register<KeptAcrossLoads>("lmf006");
  types.Register<HideWithoutVideo>("CheckMyState");
  types.Register<DuplicateTrimmer>("DeleteSome");
  // The headings only group lines for the reader. LabelText comes from the screens folder and is
  // listed with the sand-ball run, yet any file can name it.
  types.Register<LabelText>("LabelText");

  // The basket puzzle.
  types.Register<BasketRules>("BasketRules");
  // From here down to StageView the data name and the class name are the same text. They are still
  // independent: renaming one of these classes must leave its string unchanged.
  types.Register<BallScript>("BallScript");
  types.Register<BasketScript>("BasketScript");
  types.Register<ObstacleScript>("ObstacleScript");
  types.Register<BombScript>("BombScript");
  types.Register<BumperScript>("BumperScript");
  types.Register<BumperTrigger>("BumperTrigger");
  types.Register<TrapDoorScript>("TrapDoorScript");
  types.Register<SeeSawScript>("SeeSawScript");
  types.Register<CrossScript>("CrossScript");
  types.Register<HeavyButtonScript>("HeavyButtonScript");
  types.Register<LogoKavScript>("LogoKavScript");
  types.Register<LogoRoScript>("LogoRoScript");
  types.Register<TurbineScript>("TurbineScript");
  types.Register<IronBallScript>("IronBallScript");
  types.Register<ArcWallScript>("ArcWallScript");
  types.Register<PuzzleHud>("PuzzleHud");
  types.Register<StageView>("StageView");
  // The digit belongs to the data name, although the class is plain StagePicker.
  types.Register<StagePicker>("StagePicker2");
  // "StageScript" selects StagePage, not the StageView registered two lines earlier under its own
  // name.
  types.Register<StagePage>("StageScript");
  types.Register<LevelCell>("LevelCellScript");

  // Camera and effects.
  types.Register<CameraFollow>("MYCAMFOLLOW");
  types.Register<LevelFraming>("LevelFraming");
  types.Register<GradientSprite>("GradientSprite");
  types.Register<StarParty>("StarParty");
  types.Register<StarParticle>("StarParticle");
  types.Register<SplitterScript>("SplitterScript");
  types.Register<SplitterPart>("SplitterPart");

  // The grid path-finder.
  types.Register<PathGrid>("Grid");
  types.Register<FindPath>("FindPath");
  // The spelling of this name and the next is the key itself. Changing a letter here without
  // changing the files would leave their entries without a class.
  types.Register<FruitFollower>("FallowBall");
  types.Register<FruitPosition>("FuritPos");

  // Screens.
  types.Register<UIManager>("UIManager");
  // Differs from "UIManager" on the line before only in the case of two letters, and selects a
  // different class. The pair works only while names are compared with case, so neither the
  // registry nor a tool that writes data may fold it.
  types.Register<PlayHud>("UIMANager");
  types.Register<HintButton>("HintButton");
  types.Register<DigCoach>("DigCoach");
  types.Register<WinConfetti>("WinConfetti");
  types.Register<CoinUIShow>("CoinUIShow");
  types.Register<SharedText>("ShowManage");
  // Not the same class as DemoSpinner at the end of the list; the two have separate data names.
  types.Register<Spinner>("SS_move");
  types.Register<MainView>("MainView");
  types.Register<HomeScreen>("HomeScreen");
  types.Register<AlertView>("AlertView");
  types.Register<ShopView>("ShopView");
  types.Register<PopupView>("PopupView");
  types.Register<SettingsView>("SettingsView");
  types.Register<LocalizationManager>("LocalizationManager");
  types.Register<LocalizedText>("LocalizedText");
  types.Register<SelectLevel>("SelectLevel");
  types.Register<SelectSetButton>("SelectSetButton");
  types.Register<AdminSettingsView>("AdminSettingsView");
  types.Register<SolutionScript>("SolutionScript");
  types.Register<FingerMarker>("FingerMarker");
  // SaveProblemNotice and the browser front end reach this object through MessageBox::Singleton()
  // and do nothing while it returns null, so a scene has to contain a "MessageBox" for their
  // notices to appear.
  types.Register<pqutil::MessageBox>("MessageBox");
  types.Register<NQNotificationManager>("NQNotificationManager");

  // Economy.
  types.Register<LevelResumeService>("AdManager");
  types.Register<BallCommodity>("BallCommodity");
  types.Register<CarCommodity>("CarCommodity");
  // The string has three r's in a row, and the data has to be matched letter for letter.
  types.Register<KeyTimer>("CurrrentTimeTest");
  types.Register<RewardCentre>("RewardCentre");
  types.Register<RewardWindow>("RewardWindow");
  types.Register<DailyRewardView>("DailyRewardView");
  types.Register<TimedRewardView>("TimedRewardView");
  types.Register<LuckyTurntable>("LuckyTurntable");
  // The wheel and the roll on the next line have data names unlike their classes, while
  // LuckyTurntable just before keeps its own. "TurntableRdm" therefore means CoastingWheel, not
  // LuckyTurntable.
  types.Register<CoastingWheel>("TurntableRdm");
  types.Register<PrizeRoll>("NewLuckyRoll");
  types.Register<RarePrizeList>("RarePrizeList");
  types.Register<ShopShelf>("ShopShelf");
  types.Register<SDKDemo>("SDKDemo");
  types.Register<MenuAdPage>("MenuAdPage");
  types.Register<ShowInGameIcon>("ShowInGameIcon");

  // The start-up demo scene.
  types.Register<DemoLifecycleLogger>("DemoLifecycleLogger");
  // The demo classes share the registry with the real game, so their names must stay distinct from
  // all those above.
  types.Register<DemoSpinner>("DemoSpinner");
  types.Register<DemoSpawner>("DemoSpawner");
}

}  // namespace kavro_app
