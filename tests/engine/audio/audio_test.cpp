// Audio sources, fades, the mix snapshots and what the output is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/held_loop.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace {

// Drives the audio system frame by frame through a fake output that only writes down what it is
// asked to do. Sources, one-shots, music and held loops change state when called, and the output
// hears of it when the engine runs a frame, so tests act, run frames, then read the recorded
// calls. The fixture shares one engine, one audio system and one call list within a test, while
// mixer snapshots are static state reset around each test. Tests clear the list between steps so
// that counts cover one step only.
struct Call {
  std::string what;
  uint64_t voice;
  float volume;
};

// Turns each output request into a Call, dropping the clip, pitch and loop arguments. One-shots
// have no voice handle, so they are stored with voice 0, and a stop is stored with volume 0.
class RecordingOutput : public engine::AudioOutput {
 public:
  explicit RecordingOutput(std::vector<Call>& calls) : calls_(calls) {}
  void Start(uint64_t v, std::shared_ptr<const engine::AudioClip>, float vol, float,
             bool) override {
    calls_.push_back({"start", v, vol});
  }
  void SetVolume(uint64_t v, float vol) override { calls_.push_back({"volume", v, vol}); }
  void Stop(uint64_t v) override { calls_.push_back({"stop", v, 0}); }
  void PlayOneShot(std::shared_ptr<const engine::AudioClip>, float vol) override {
    calls_.push_back({"shot", 0, vol});
  }

 private:
  // Refers to the fixture's list, so the list must outlive this object. Two outputs in a row may
  // append to the same list, which the music test relies on when it swaps outputs.
  std::vector<Call>& calls_;
};

class AudioTest : public ::testing::Test {
 protected:
  // The mixer is reset first because its snapshot is static and would otherwise carry over from an
  // earlier test. The speaker is created here, which makes it the first root object in each test.
  AudioTest() {
    engine::AudioMixer::Reset();
    audio_ = std::make_unique<engine::AudioSystem>(eng_);
    audio_->SetOutput(std::make_unique<RecordingOutput>(calls_));
    source_ = eng_.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    source_->clip = engine::AudioClips::Get("stone_clip");
  }
  // Order matters: the objects go while the audio system they play through still exists, then the
  // system and the output it owns, and last the static mixer state, so the next test starts with
  // full group volumes.
  ~AudioTest() override {
    eng_.DestroyAllObjects();
    audio_.reset();
    engine::AudioMixer::Reset();
  }
  // Steps of 1/60 s make durations countable: 15 frames are 0.25 s and 30 frames are 0.5 s.
  void Frames(int n) { eng_.RunFrames(n, 1.0f / 60); }

  engine::Engine eng_;
  std::vector<Call> calls_;
  std::unique_ptr<engine::AudioSystem> audio_;
  engine::AudioSource* source_ = nullptr;
};

TEST_F(AudioTest, AClipPlaysThroughOnceOrLoopsAndEachPlayRestartsTheVoice) {
  ASSERT_TRUE(source_->clip);
  EXPECT_TRUE(source_->clip->synthesised);
  EXPECT_GT(source_->clip->length(), 0.05f);
  source_->Play();
  Frames(1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].what, "start");
  Frames(60);  // longer than the clip
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(calls_.back().what, "stop");

  calls_.clear();
  source_->loop = true;
  source_->Play();
  Frames(60);
  EXPECT_TRUE(source_->isPlaying());
  source_->Play();  // again while playing: from the start
  Frames(1);
  // Exactly two calls for the whole looped stretch: the first start and the restart. Sixty frames
  // of unchanged volume add none, and replaying a sounding source sends a new start without a stop
  // before it.
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[1].what, "start");
  // A disabled or destroyed source is not heard any more.
  eng_.Destroy(&source_->gameObject());
  Frames(2);
  EXPECT_EQ(calls_.back().what, "stop");
  EXPECT_EQ(audio_->voiceCount(), 0);
}

TEST_F(AudioTest, TheOutputHearsSourcesInSceneOrderAndOnlyActiveOnes) {
  // The fixture's speaker is the first root; a source added later to it still comes first, and
  // one on an inactive object waits with its one-shot until the object is active again.
  auto* later = eng_.CreateObject("Later")->AddComponent<engine::AudioSource>();
  auto* asleep = eng_.CreateObject("Asleep")->AddComponent<engine::AudioSource>();
  asleep->gameObject().SetActive(false);
  auto* early = source_->gameObject().AddComponent<engine::AudioSource>();
  const auto clip = engine::AudioClips::Get("stone_clip");
  // Requested in the reverse of the expected order, with a different volume each, so the volumes
  // recorded below identify the sources and show that scene order decides, not the order of the
  // requests.
  later->PlayOneShot(clip, 0.3f);
  asleep->PlayOneShot(clip, 0.2f);
  early->PlayOneShot(clip, 0.1f);
  source_->PlayOneShot(clip, 0.05f);
  Frames(1);
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_FLOAT_EQ(calls_[0].volume, 0.05f);
  EXPECT_FLOAT_EQ(calls_[1].volume, 0.1f);
  EXPECT_FLOAT_EQ(calls_[2].volume, 0.3f);
  calls_.clear();
  asleep->gameObject().SetActive(true);
  Frames(1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_FLOAT_EQ(calls_[0].volume, 0.2f);
}

TEST_F(AudioTest, FadesMoveTheVolumeAndCanStopAtTheEnd) {
  source_->loop = true;
  source_->Play();
  source_->FadeTo(0, 0.5f, true);
  // Halfway through the 0.5 s fade from 1 to 0, so the volume is near 0.5. The 20 frames that
  // follow bring the total to 35, past the 30 the fade needs, and the stop flag then ends
  // playback.
  Frames(15);  // a quarter of a second
  EXPECT_NEAR(source_->volume, 0.5f, 0.05f);
  EXPECT_TRUE(source_->isPlaying());
  Frames(20);
  EXPECT_FLOAT_EQ(source_->volume, 0);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioTest, SnapshotsSetTheGroupVolumesTheOutputHears) {
  auto* music = eng_.CreateObject("Music")->AddComponent<engine::AudioSource>();
  music->clip = engine::AudioClips::Get("music_loop");
  music->output = engine::AudioGroup::Music;
  music->loop = true;
  music->Play();
  source_->loop = true;
  source_->Play();
  Frames(1);
  // Holds the snapshot by reference, not by copy, because the loop also checks that Find returns
  // the address of the very same object.
  struct Case {
    const engine::AudioMixerSnapshot& snapshot;
    float effects, music;
  };
  const Case cases[] = {{engine::AudioMixer::SoundOff(), 0, 1},
                        {engine::AudioMixer::AllOff(), 0, 0},
                        {engine::AudioMixer::MusicOff(), 1, 0},
                        {engine::AudioMixer::AllOn(), 1, 1}};
  for (const Case& c : cases) {
    // A transition time of 0 takes effect at once, with no frame in between. The table ends on
    // AllOn, which leaves both groups at 1 as the starting point of the timed transition below.
    c.snapshot.TransitionTo(0);
    EXPECT_EQ(engine::AudioMixer::currentSnapshot(), c.snapshot.name);
    EXPECT_EQ(engine::AudioMixer::Find(c.snapshot.name), &c.snapshot);
    EXPECT_FLOAT_EQ(engine::AudioMixer::GroupVolume(engine::AudioGroup::Effects), c.effects);
    EXPECT_FLOAT_EQ(engine::AudioMixer::GroupVolume(engine::AudioGroup::Music), c.music);
  }
  engine::AudioMixer::AllOff().TransitionTo(1.0f);
  calls_.clear();
  // Half of the one-second transition, so both groups have come down from 1 to about 0.5.
  // Whichever of the two looping voices is reported last, its volume is therefore near 0.5.
  Frames(30);
  EXPECT_NEAR(engine::AudioMixer::GroupVolume(engine::AudioGroup::Music), 0.5f, 0.05f);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.back().what, "volume");
  EXPECT_NEAR(calls_.back().volume, 0.5f, 0.05f);
}

TEST(AudioClips, SynthesisIsTheSameEveryTimeAndSceneFieldsNameClips) {
  auto a = engine::AudioClips::Synthesise("sand_burst");
  auto b = engine::AudioClips::Synthesise("sand_burst");
  EXPECT_EQ(a->samples, b->samples);
  // Compares pointers, so asking twice for one name must give the same shared clip object, not
  // merely equal samples.
  EXPECT_EQ(engine::AudioClips::Get("x"), engine::AudioClips::Get("x"));
  EXPECT_EQ(engine::AudioClips::Get(""), nullptr);
  for (float s : a->samples) ASSERT_LE(std::abs(s), 1.0f);

  engine::Engine eng;
  auto* src = eng.CreateObject("S")->AddComponent<engine::AudioSource>();
  engine::Json j = {{"clip", "bump"}, {"output", "Music"}, {"loop", true}};
  engine::FieldIO in(j, "scene.json: S.AudioSource", nullptr);
  src->Fields(in);
  EXPECT_EQ(src->clip->name, "bump");
  EXPECT_EQ(src->output, engine::AudioGroup::Music);
  // A group name that isn't known must raise a LoadError naming both the field and the place
  // passed to FieldIO, so that whoever edits the scene can find the entry.
  engine::Json bad = {{"output", "Voices"}};
  engine::FieldIO in2(bad, "scene.json: S.AudioSource", nullptr);
  try {
    src->Fields(in2);
    FAIL() << "an unknown mixer group was taken";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("output"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("scene.json"), std::string::npos) << e.what();
  }
}

TEST_F(AudioTest, OneShotsAreLimitedPerFrameAndPerClipSoACrowdDoesNotRoar) {
  std::vector<std::shared_ptr<engine::AudioClip>> clicks;
  for (int i = 0; i < 8; ++i)
    clicks.push_back(engine::AudioClips::Get("click_" + std::to_string(i)));
  // Seven different contact clips and an event in one frame: the first
  // limits.contactsPerFrame contacts start, and the event whatever came before it.
  for (int i = 0; i < 7; ++i)
    EXPECT_TRUE(audio_->PlayOneShot(clicks[i], 0.5f, engine::AudioGroup::Effects,
                                    engine::OneShotKind::Contact));
  EXPECT_TRUE(audio_->PlayOneShot(clicks[7], 0.7f));
  Frames(1);
  // All seven contacts were accepted with true, yet only contactsPerFrame of them start. A true
  // result therefore means the request was taken, not that it will be heard. The extra one is the
  // event, which is outside the contact limit.
  ASSERT_EQ(static_cast<int>(calls_.size()), audio_->limits.contactsPerFrame + 1);
  EXPECT_FLOAT_EQ(calls_.back().volume, 0.7f);
  // The same clip every frame: not again within the minimum gap (0.09 s: every sixth frame).
  audio_->limits.minGapSeconds = 0.09f;
  calls_.clear();
  // 0.09 s is 5.4 frames, so after a start the next five frames are refused and the sixth is
  // allowed. Twelve frames thus hold two starts.
  for (int frame = 0; frame < 12; ++frame) {
    audio_->PlayOneShot(clicks[7], 0.5f);
    Frames(1);
  }
  EXPECT_EQ(calls_.size(), 2u);
  // Nothing is asked of a group the snapshot has silenced.
  engine::AudioMixer::SoundOff().TransitionTo(0);
  // The group decides: the same clip is refused for the silenced effects group, which is the
  // default, and accepted for music on the next line.
  EXPECT_FALSE(audio_->PlayOneShot(clicks[0], 1.0f));
  EXPECT_TRUE(audio_->PlayOneShot(clicks[0], 1.0f, engine::AudioGroup::Music));
  EXPECT_FALSE(audio_->PlayOneShot(nullptr, 1.0f));
}

TEST_F(AudioTest, MusicCrossfadesOutlivesScenesAndFollowsTheMusicSwitch) {
  auto menu = engine::AudioClips::Get("music_menu_test");
  auto play = engine::AudioClips::Get("music_play_test");
  engine::MusicPlayer& music = audio_->music();
  music.Play(menu, 0);
  Frames(1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].what, "start");
  EXPECT_FLOAT_EQ(calls_[0].volume, 1.0f);
  // Kept so that later calls can be told apart by voice, since Call doesn't record which clip was
  // started.
  const uint64_t menu_voice = calls_[0].voice;

  calls_.clear();
  music.Play(play, 0.5f);
  music.Play(play, 0.5f);  // the same song again: no restart
  Frames(15);
  EXPECT_EQ(music.trackCount(), 2);
  EXPECT_EQ(music.current(), play);
  float menu_level = -1, play_level = -1;
  uint64_t play_voice = 0;
  // Later calls overwrite earlier ones, leaving the last level heard per voice. Stops are skipped
  // for the new song because their recorded volume of 0 would hide its level. The starting values
  // of -1 make the checks fail if a voice was never reported.
  for (const Call& c : calls_) {
    if (c.voice == menu_voice)
      menu_level = c.volume;
    else if (c.what != "stop")
      play_level = c.volume, play_voice = c.voice;
  }
  EXPECT_NEAR(menu_level, 0.5f, 0.05f);
  EXPECT_NEAR(play_level, 0.5f, 0.05f);
  // A scene load destroys every object; the music is not one of them.
  eng_.DestroyAllObjects();
  // With the 15 frames before, 35 have passed, more than the 30 of the crossfade: the old song has
  // been stopped and the new one is at full level.
  Frames(20);
  EXPECT_EQ(music.trackCount(), 1);
  EXPECT_TRUE(std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.what == "stop" && c.voice == menu_voice;
  }));
  EXPECT_FLOAT_EQ(calls_.back().volume, 1.0f);

  calls_.clear();
  engine::AudioMixer::MusicOff().TransitionTo(0);
  Frames(1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].voice, play_voice);
  EXPECT_FLOAT_EQ(calls_[0].volume, 0.0f);
  // SoundOff silences only the effects and sets music back to 1, so the song that MusicOff muted
  // is heard again. Its voice was kept at volume 0 rather than stopped.
  engine::AudioMixer::SoundOff().TransitionTo(0);
  Frames(1);
  EXPECT_FLOAT_EQ(calls_.back().volume, 1.0f);

  // A new output hears the song from its start; stopping fades it out and ends it.
  calls_.clear();
  audio_->SetOutput(std::make_unique<RecordingOutput>(calls_));
  Frames(1);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.back().what, "start");
  music.Stop(0.1f);
  Frames(10);
  EXPECT_EQ(music.trackCount(), 0);
  EXPECT_EQ(music.current(), nullptr);
  EXPECT_EQ(calls_.back().what, "stop");
}

TEST_F(AudioTest, EveryButtonClickPlaysItsClickSoundUnlessTheSceneSilencesIt) {
  auto* button = eng_.CreateObject("Play")->AddComponent<engine::Button>();
  ASSERT_TRUE(button->clickSound);
  EXPECT_EQ(button->clickSound->name, engine::Button::kDefaultClickSound);
  // The button is given no audio system, so its click has to reach the one that Current returns.
  ASSERT_EQ(engine::AudioSystem::Current(), audio_.get());
  button->Click();
  Frames(1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].what, "shot");
  calls_.clear();
  // An explicit null in the scene data removes the default clip, and the click then asks for no
  // sound.
  engine::Json j = {{"clickSound", nullptr}};
  engine::FieldIO in(j, "menu.json: Play.Button", nullptr);
  button->Fields(in);
  button->Click();
  Frames(1);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(AudioTest, AHeldLoopPlaysWhileHeldAndFadesOutAfterTheRelease) {
  auto* obj = eng_.CreateObject("Digger");
  auto* dig = obj->AddComponent<engine::HeldLoop>();
  dig->clip = engine::AudioClips::Get("dig_test");
  Frames(1);
  calls_.clear();
  for (int frame = 0; frame < 30; ++frame) {
    dig->Hold();
    Frames(1);
  }
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_[0].what, "start");
  // Thirty holds give one start: a hold on a loop that is already playing only keeps it alive.
  EXPECT_EQ(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.what == "start"; }),
      1)
      << "holding every frame never restarts the loop";
  EXPECT_NEAR(dig->source()->volume, dig->volume, 1e-4f);
  Frames(3);  // inside the release time
  EXPECT_TRUE(dig->source()->isPlaying());
  EXPECT_NEAR(dig->source()->volume, dig->volume, 1e-4f);
  Frames(30);
  EXPECT_FALSE(dig->source()->isPlaying());
  EXPECT_EQ(calls_.back().what, "stop");
  // Held again while fading out: it comes back up without starting over.
  dig->Hold();
  Frames(9);
  calls_.clear();
  // Seventeen frames have now passed since the single hold, long enough to be fading but not
  // finished. A loop that had ended would need a new start to be playing below, so counting no
  // starts after the clear proves the same voice came back.
  Frames(8);
  dig->Hold();
  Frames(1);
  EXPECT_TRUE(dig->source()->isPlaying());
  EXPECT_EQ(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.what == "start"; }),
      0);
}

TEST_F(AudioTest, EachStrokeOfAHeldLoopHasItsOwnPitchAndAHoldsStrengthSetsItsLevel) {
  // Strokes a second apart, each starting the loop afresh: the pitches differ within the
  // spread, and a loop with the same seed repeats them.
  const auto strokes = [this](engine::HeldLoop& dig) {
    std::vector<float> pitches;
    // Ten held frames and fifty released ones make one second per stroke. The pitch is read while
    // the loop still sounds, and the long release lets it end, so the next hold begins a new
    // stroke.
    for (int stroke = 0; stroke < 6; ++stroke) {
      for (int frame = 0; frame < 10; ++frame) {
        dig.Hold();
        Frames(1);
      }
      pitches.push_back(dig.source()->pitch);
      Frames(50);
      EXPECT_FALSE(dig.source()->isPlaying());
    }
    return pitches;
  };
  auto* first = eng_.CreateObject("Digger")->AddComponent<engine::HeldLoop>();
  first->clip = engine::AudioClips::Get("dig_test");
  const std::vector<float> pitches = strokes(*first);
  for (float p : pitches) {
    EXPECT_GE(p, 1 - first->pitchSpread);
    EXPECT_LE(p, 1 + first->pitchSpread);
  }
  std::vector<float> sorted = pitches;
  std::sort(sorted.begin(), sorted.end());
  // At least five of the six pitches must be distinct, which allows for one chance repeat.
  EXPECT_GE(std::unique(sorted.begin(), sorted.end()) - sorted.begin(), 5);
  EXPECT_GT(sorted.back() - sorted.front(), first->pitchSpread / 2) << "heard, not a hair";
  auto* again = eng_.CreateObject("Digger2")->AddComponent<engine::HeldLoop>();
  again->clip = first->clip;
  // Exact equality of all six values in order: the second loop has the same default seed, so its
  // pitch sequence doesn't depend on the object or on the strokes played before.
  EXPECT_EQ(strokes(*again), pitches);

  // The strength: the loudest hold of a frame counts, and the level glides to it.
  struct Case {
    std::vector<float> holds;  // each frame
    float level;               // share of the volume
  };
  // The pairs put the louder hold last and then first, so neither the first nor the last hold of a
  // frame can pass for the loudest. 7 is limited to 1 and -1 to 0.
  const Case cases[] = {{{0.5f}, 0.5f}, {{0.2f, 0.9f}, 0.9f}, {{1.0f, 0.3f}, 1.0f},
                        {{7.0f}, 1.0f}, {{-1.0f}, 0.0f},      {{0.4f}, 0.4f}};
  for (const Case& c : cases) {
    // Twelve frames are enough for the level to glide all the way, even from 1 to 0 between the
    // fourth and fifth cases. At level 0 the loop must still be playing, since a hold without
    // strength keeps it running silently.
    for (int frame = 0; frame < 12; ++frame) {
      for (float h : c.holds) first->Hold(h);
      Frames(1);
    }
    EXPECT_TRUE(first->source()->isPlaying());
    EXPECT_NEAR(first->source()->volume, first->volume * c.level, 1e-4f) << c.holds.front();
  }
}

}  // namespace
