// LevelResumeService: the level-resume service. The play HUD makes it at its start (kept across
// scene loads); its first start in a process, in the start-up scene, opens the level scene saved
// under "data" (scene 1 when nothing is saved). A level scene opened on purpose stays. It also
// keeps the selection record the level grid reads and the empty cross-promotion lists of the
// promotion panel and icon.
//
// The selection record is filled from the stored progress: every level up to the furthest one
// reached ("data", or the furthest level a win or the arrows ever stored) is selectable.
//
// LevelResumeServiceMaker is its maker for ResumeProgress (game/ports/ad_service.h), so the screens
// can make it without knowing this layer; the game session installs one before the first scene
// loads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"
#include "game/database/resume_progress.h"
#include "platform/core/singleton_manager.h"

namespace Kavro {

class LevelResumeService : public pqutil::SingletonManager<LevelResumeService> {
  KAVRO_COMPONENT(LevelResumeService)
 public:
  using LevelData = LevelSelection;
  enum class Channel { GooglePlay, Other };

  // The live LevelResumeService, found by type: one by the game's design.

  static constexpr engine::SingleInstance<LevelResumeService> instance{};

  engine::Ref<engine::GameObject> levels;
  std::string NextSceneToload;
  float timetoload = 0;
  std::string AllCommonUrl;
  bool IsMenuAdOpened = false, IsPortrait = true, IsMenuLoaded = false;
  std::vector<std::string> MgImgList, MgImgLinkList, MgLinkToList;
  std::vector<std::string> Iconlist, IconLinkList, IconToList;
  std::vector<std::string> LandList, LandLinkList, LandToList;
  bool IconLoaded = false;
  Channel channelName = Channel::GooglePlay;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // "data" = the running scene's build index + 1.
  static void Save();
  // The build index a launch resumes at: "data" when it names a level scene, else the nearest
  // level scene. Without a usable "data" (none stored, or a figure the store dropped as out of
  // range) the furthest level reached ("data_furthest"), and 1 when nothing is saved.
  static int ResumeIndex();
};

class LevelResumeServiceMaker final : public ResumeServiceMaker {
 public:
  void MakeIfMissing() override;
};

}  // namespace Kavro
