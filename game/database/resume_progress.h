// ResumeProgress: where the player's progress through the sand-ball levels is stored and read
// back: the level to open at the next launch ("data"), the furthest level any launch was to open
// ("data_furthest", what the level grid unlocks up to), and which levels were won. It fills the
// level grid's selection record from them.
//
// The level-resume service (economy/level_resume_service.h) the HUD makes at its start is made
// through the installed ResumeServiceMaker; without one (a bare engine in a test or tool),
// making does nothing. Save() writes the level to resume whether or not the service exists.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>

namespace Kavro {

// Makes the level-resume service when it is missing.
class ResumeServiceMaker {
 public:
  virtual ~ResumeServiceMaker() = default;
  virtual void MakeIfMissing() = 0;
};

// No resume service: nothing is made.
class NullResumeServiceMaker final : public ResumeServiceMaker {
 public:
  void MakeIfMissing() override {}
};

// The level grid's selection record: the last level played and the selectable levels.
struct LevelSelection {
  int32_t lastPlayLevel = 0;
  std::map<int32_t, bool> isSelect;
};

struct ResumeProgress {
  // Fills the session's selection record (SessionState::levelSelection) from the stored progress:
  // levels 1 .. the furthest reached are selectable.
  static void FillSelection();
  // Makes the resume service when it is missing, through the installed maker.
  static void Create() { Maker().MakeIfMissing(); }
  // The installed maker, else the null one. Set(nullptr) goes back to the null one.
  static ResumeServiceMaker& Maker();
  static void SetMaker(ResumeServiceMaker* maker);
  // "data" = the running scene's build index + 1; also raises the furthest level reached.
  static void Save();
  // Stores `build_index` as the level to open at the next launch (the furthest stays).
  static void Store(int build_index);
  // Level `level` was won at least once (the level grid marks it finished).
  static void MarkFinished(int level);
  static bool Finished(int level);
  // The preference key of the level scene to open at the next launch, and of the furthest level
  // any launch was to open (what the level grid unlocks up to).
  static constexpr const char* kKey = "data";
  static constexpr const char* kFurthestKey = "data_furthest";
  // + the level number: 1 once the level was won.
  static constexpr const char* kFinishedKey = "level_won_";
};

}  // namespace Kavro
