// HomeScreen: the home scene's choice between the two ways to play (data name "HomeScreen", on
// the home canvas beside its MainView). PLAY goes back to the sand-ball levels at the level the
// player's progress resumes at, as a launch does; PUZZLE opens the stage screen (the scene binds
// that button to the stage view). Both buttons say where the player is: "Level 4",
// "12 of 48 solved".
//
// The pause panel's HOME and the puzzle screen's back button open this scene.
//
// Scene fields: "playLabel", "puzzleLabel" (Text). Its PLAY button sends "PlayTapped".
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class HomeScreen : public engine::Component {
  KAVRO_COMPONENT(HomeScreen)
 public:
  static constexpr const char* kSceneName = "Home";

  engine::Ref<engine::Text> playLabel, puzzleLabel;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  // The sand-ball level the player's progress resumes at: the saved level, else the furthest
  // reached, within the shipped levels; level 1 on a first launch.
  static int ResumeLevel();
  void PlayTapped();
  // Opens the home scene (at the end of the frame); false when the build has none.
  static bool Open();
};

}  // namespace Kavro
