// AdManager: the level-resume service. The play HUD makes it at its start (kept across scene
// loads); its first start in a process, in the start-up scene, opens the level scene saved under
// "data" (scene 1 when nothing is saved). A level scene opened on purpose stays. It also keeps the
// selection record the level grid reads and the empty cross-promotion lists of the promotion panel
// and icon.
//
// The selection record is filled from the stored progress: every level up to the furthest one
// reached ("data", or the furthest level a win or the arrows ever stored) is selectable.
//
// AdManagerMaker is its maker for LevelResume (game/hooks/ad_services.h), so the screens can make
// it without knowing this layer; the game session installs one before the first scene loads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/hooks/ad_services.h"
#include "platform/core/singleton_manager.h"

namespace Kavro {

class AdManager : public pqutil::SingletonManager<AdManager> {
  KAVRO_COMPONENT(AdManager)
 public:
  using LevelData = LevelSelection;
  enum class Channel { GooglePlay, Other };

  // The live AdManager, found by type: one by the game's design.

  static inline engine::Ref<AdManager> instance;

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

class AdManagerMaker final : public ResumeServiceMaker {
 public:
  void MakeIfMissing() override;
};

}  // namespace Kavro
