// AdService: the ad facade (rewarded videos and interstitials) as the screens see it. The ad
// layer (economy/) installs its implementation once it exists; until then, and in tests, no ad is
// ever ready: a show runs its completion at once with `result` false and then returns false, and
// the level-end flow takes its failure path. Nothing is granted on that path.
//
// LevelResume: the level-resume service (AdManager, economy/) the HUD makes at its start. The game
// session installs the ad layer's maker; without one (a bare engine in a test or tool), creating
// does nothing. Save() writes the level to resume at the next launch whether or not the service
// exists. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Kavro {

class AdService {
 public:
  // Runs once a shown ad has finished; for rewarded videos `result` is true exactly when the
  // reward was earned. The message is the facade's own and may be empty.
  using Completion = std::function<void(bool result, const std::string& message)>;

  virtual ~AdService() = default;
  virtual bool IsRewardedVideoReady() = 0;
  virtual void RequestRewardedVideoAd() = 0;
  // Shows a rewarded video and returns true; with none ready, calls `done(false, ...)` first and
  // then returns false.
  virtual bool ShowRewardedVideoAd(Completion done) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void RequestInterstitialAd() = 0;
  virtual bool ShowInterstitialAd(Completion done) = 0;

  // The installed facade, or the one that never has an ad ready.
  static AdService& Current();
  // Null goes back to the facade without ads.
  static void Set(AdService* service);
};

// No ad network (the desktop, tests): no ad is ever ready.
class NullAdService final : public AdService {
 public:
  bool IsRewardedVideoReady() override { return false; }
  void RequestRewardedVideoAd() override {}
  bool ShowRewardedVideoAd(Completion done) override;
  bool IsInterstitialReady() override { return false; }
  void RequestInterstitialAd() override {}
  bool ShowInterstitialAd(Completion done) override;
};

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

struct LevelResume {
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
