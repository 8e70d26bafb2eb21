#include "economy/level_resume_service.h"
#include "game/level/level_range.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/database/resume_progress.h"
#include "game/session/session_state.h"

namespace Kavro {

using engine::PlayerPrefs;

void LevelResumeService::Awake() {
  if (!instance) instance = this;
}

void LevelResumeService::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void LevelResumeService::Start() {
  engine::Engine::Get().DontDestroyOnLoad(&gameObject());
  SessionState& session = SessionState::Current();
  if (session.resumeDone) return;
  session.resumeDone = true;
  const int data = PlayerPrefs::GetInt(ResumeProgress::kKey);
  const int target = ResumeIndex();
  ResumeProgress::FillSelection();
  if (data <= 0)
    engine::Log::Info("[LevelResumeService] 空的");
  else
    engine::Log::Info("[LevelResumeService] {}", data);
  if (target != data && data > 0)
    engine::Log::Warning("[LevelResumeService] the saved level {} has no scene; opening {}", data,
                         target);
  // Only the start-up scene hands over to the saved level. A level scene that is already open
  // was chosen by whoever opened it (a front end, a tool): replacing it would pull that scene
  // away under its caller, and reloading the saved one would restart it.
  auto& eng = engine::Engine::Get();
  if (eng.activeScene().build_index < 1) eng.LoadScene(target);
}

void LevelResumeService::Save() {
  ResumeProgress::Save();
}

int LevelResumeService::ResumeIndex() {
  int data = PlayerPrefs::GetInt(ResumeProgress::kKey);
  if (data <= 0) data = PlayerPrefs::GetInt(ResumeProgress::kFurthestKey);
  const int last = LevelRange::Count();
  if (data <= 0 || last < 1) return 1;
  return std::min(data, last);
}

void LevelResumeServiceMaker::MakeIfMissing() {
  LevelResumeService::SingletonAndCreate(false, true);
}

}  // namespace Kavro
