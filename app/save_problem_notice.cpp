#include "app/save_problem_notice.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "screens/message_box.h"

namespace kavro_app {

void SaveProblemNotice::AfterFrame() {
  const engine::PrefsSaveStatus status = engine::PlayerPrefs::Status();
  if (status.saved() || status.reason.empty()) {
    shown_.clear();
    return;
  }
  if (status.reason == shown_) return;
  pqutil::MessageBox* box = pqutil::MessageBox::Singleton();
  if (!box) return;  // the scene has no message box yet; tried again after the next frame
  shown_ = status.reason;
  box->Show("Progress cannot be saved: " + status.reason);
  engine::Log::Warning("told the player that progress cannot be saved: {}", status.reason);
}

}  // namespace kavro_app
