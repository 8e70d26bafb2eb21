// HintButton: the hint control of the sand-ball play HUD. A tap plays the level's solution back
// as a hint (GameManager::HintButtonTapped) and costs one hint from the player's stock
// (PlayerData::solutions). With no stock left it offers a rewarded video through the installed
// ad service, whose reward is one hint used at once; with no video ready it says so. A level
// without a usable solution (none, or a damaged one: the log names the level and the field)
// says no hint is available and costs nothing.
//
// A hint always starts from the level's beginning: before play it taps play first; once the
// level is in play it asks the level context for a hint and loads the level again, and the new
// scene's button starts the hint (already paid for) as soon as it runs.
//
// Scene fields: "count" (Text showing the stock), "notice" (Text for the messages) on
// "noticePanel" (hidden when idle). Button: "onClick": [{"target": "HintButton", "method":
// "HintTapped"}].
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace Kavro {

class GameManager;

class HintButton : public engine::Component {
  KAVRO_COMPONENT(HintButton)
 public:
  static constexpr const char* kNoHint = "No hint available";
  static constexpr const char* kNoVideo = "No video is ready";
  static constexpr float kNoticeSeconds = 2.5f;

  engine::Ref<engine::Text> count, notice;
  engine::Ref<engine::GameObject> noticePanel;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  void HintTapped();
  // The message on screen, "" when none.
  std::string noticeText() const;
  // A hint played in this level's run (a won level then earns a star less).
  bool hintPlayed() const { return hintPlayed_; }

 private:
  void StartHint();
  // Plays the hint the level was loaded again for, once.
  void TakePendingHint(GameManager& gm);
  void PlayHint(GameManager& gm);
  void Say(const char* text);
  void RefreshCount();
  float noticeLeft_ = 0;
  bool pendingChecked_ = false;
  bool hintPlayed_ = false;
};

}  // namespace Kavro
