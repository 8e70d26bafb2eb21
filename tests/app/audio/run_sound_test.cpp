// The sound of a played level, as --audio-out records it from the game binary run headless: a
// level won by its reference dig is heard around each truck arrival, the Sound and Music
// switches each govern their own part of the mix, the dig is heard while the finger cuts soil,
// and a loud level is kept under full scale. Headless recordings are mixed in game time, so runs
// of the same dig line up sample for sample and can be compared by subtraction.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "engine/audio/peak_limiter.h"
#include "engine/audio/vorbis_file.h"
#include "engine/audio/wav_file.h"
#include "engine/prefs/player_prefs.h"
#include "game/solution/solution.h"

namespace {

namespace fs = std::filesystem;

fs::path Assets() {
  const char* env = std::getenv("KAVRO_ASSETS");
  return env ? fs::path(env) : fs::path(KAVRO_TEST_FIXTURES).parent_path().parent_path() / "assets";
}

fs::path AssetsSound(const std::string& file) {
  return Assets() / "sounds" / file;
}

struct Recording {
  nlohmann::json summary;
  std::vector<float> samples;
  int rate = 0;
};

// Runs `level` (level 1, its reference dig, unless told otherwise) with the given switches
// stored as the player's settings.
Recording Record(bool sound, bool music, const std::string& run = "--autoplay", int level = 1) {
  const std::string tag = std::to_string(::getpid()) + (sound ? "-s" : "-x") + (music ? "m" : "x");
  const fs::path dir = fs::temp_directory_path() / ("kavro-sound-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine::PlayerPrefs::Open(dir / engine::PlayerPrefs::kFileName);
  engine::PlayerPrefs::SetInt("soundOn", sound ? 1 : 0);
  engine::PlayerPrefs::SetInt("musicOn", music ? 1 : 0);
  engine::PlayerPrefs::Close();

  const fs::path wav = dir / "run.wav";
  const std::string cmd = std::string(KAVRO_GAME_BINARY) + " --headless --level " +
                          std::to_string(level) + " " + run + " --audio-out " + wav.string() +
                          " --userdir " + dir.string() + " 2>/dev/null";
  Recording r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::string out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    const auto last = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
    r.summary = nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1),
                                      nullptr, false);
  }
  std::string error;
  if (auto clip = engine::ReadWavFile(wav, "run", error)) {
    r.samples = clip->samples;
    r.rate = clip->sampleRate;
  } else {
    ADD_FAILURE() << error;
  }
  fs::remove_all(dir);
  return r;
}

double Rms(const std::vector<float>& s, double from, double to, int rate) {
  const auto a = static_cast<size_t>(std::max(0.0, from) * rate);
  const auto b = std::min(s.size(), static_cast<size_t>(std::max(0.0, to) * rate));
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

// Silence is exactly zero in a mix of our own; "clearly above" is -40 dBFS and more.
constexpr double kHeard = 0.01;

TEST(RunSound, AWonLevelIsHeardAtTheTruckAndTheSwitchesGovernTheirOwnPart) {
  const Recording all = Record(true, true);
  const Recording clips = Record(true, false);
  const Recording music = Record(false, true);
  const Recording none = Record(false, false);

  ASSERT_EQ(all.summary.value("result", ""), "won") << all.summary.dump();
  ASSERT_EQ(all.rate, 44100);
  const double seconds = all.summary.value("game_seconds", 0.0);
  // The file is the run: as many samples as its game time (unpaused frames at 1/60 s).
  EXPECT_NEAR(static_cast<double>(all.samples.size()) / all.rate, seconds, 1.0 / 60);
  for (const Recording* r : {&clips, &music, &none}) {
    ASSERT_EQ(r->samples.size(), all.samples.size()) << "the same dig, the same length";
    EXPECT_EQ(r->summary.value("result", ""), "won");
  }

  // Clips alone: each arrival is heard in the half second after it; the arrival times come from
  // the run's own summary.
  const auto arrivals = all.summary.value("arrivals", std::vector<double>{});
  ASSERT_FALSE(arrivals.empty()) << all.summary.dump();
  for (double t : arrivals)
    EXPECT_GT(Rms(clips.samples, t - 0.05, t + 0.45, clips.rate), kHeard) << "arrival at " << t;

  // Both switches off: nothing at all.
  EXPECT_EQ(Rms(none.samples, 0, seconds, none.rate), 0.0);
  // Music alone: heard from start to end, and quite unlike the clips-only mix.
  EXPECT_GT(Rms(music.samples, 0, 1, music.rate), kHeard);
  EXPECT_GT(Rms(music.samples, seconds - 1, seconds, music.rate), kHeard);
  // The mix is a sum: all on = clips + music, to within rounding, wherever the limiter let all
  // three be. So with Sound off not a trace of a clip is left in the music-only run, and with
  // Music off no music in the clips-only one. The limiter turns a mix down around the samples it
  // brings to the ceiling: from a little before (the look-ahead, and a rising run of peaks that
  // leads up to the loudest) until it has released, well within ten release times.
  const engine::PeakLimiterDef limiter;
  const auto after = static_cast<size_t>(10 * limiter.releaseSeconds * all.rate);
  const auto before = static_cast<size_t>(0.1 * all.rate);
  std::vector<bool> limited(all.samples.size(), false);
  for (const Recording* r : {&all, &clips, &music})
    for (size_t i = 0; i < r->samples.size(); ++i)
      if (std::abs(r->samples[i]) >= limiter.ceiling - 2.0f / 32768)
        std::fill(
            limited.begin() + static_cast<std::ptrdiff_t>(i - std::min(i, before)),
            limited.begin() + static_cast<std::ptrdiff_t>(std::min(i + after, limited.size())),
            true);
  size_t off = 0, compared = 0;
  for (size_t i = 0; i < all.samples.size(); ++i) {
    if (limited[i]) continue;
    ++compared;
    if (std::abs(all.samples[i] - clips.samples[i] - music.samples[i]) > 3.0f / 32768) ++off;
  }
  EXPECT_EQ(off, 0u);
  EXPECT_GT(compared, all.samples.size() / 2) << "most of the run is compared";
  // And each switch really removes something: clips and music are both present in the full mix.
  double clip_energy = 0, music_energy = 0;
  for (double t : arrivals)
    clip_energy = std::max(clip_energy, Rms(clips.samples, t, t + 0.3, clips.rate));
  music_energy = Rms(music.samples, 0, seconds, music.rate);
  EXPECT_GT(clip_energy, kHeard);
  EXPECT_GT(music_energy, kHeard);
  RecordProperty("rms_clips_at_arrivals", std::to_string(clip_energy));
  RecordProperty("rms_music", std::to_string(music_energy));
}

// A clipped run: three or more samples in a row at full scale (|x| >= 32767 of 32768), or at the
// limiter's ceiling (within one step of it), which is where a mix that clamps or limits hard
// flattens its tops.
int ClippedRuns(const std::vector<float>& s, float ceiling) {
  const float at = std::min(32767.0f, std::round(ceiling * 32768) - 1) / 32768;
  int runs = 0, length = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && std::abs(s[i]) >= at) {
      ++length;
      continue;
    }
    if (length >= 3) ++runs;
    length = 0;
  }
  return runs;
}

TEST(RunSound, ALoudLevelIsKeptUnderFullScaleWithNoClippedRun) {
  // Level 53 lands a crowd of balls in the truck over the music: summed as they come, they went
  // past full scale in 14 places, as did level 1 in 2.
  const float ceiling = engine::PeakLimiterDef{}.ceiling;
  for (int level : {1, 53}) {
    SCOPED_TRACE(level);
    const Recording r = Record(true, true, "--autoplay", level);
    ASSERT_EQ(r.summary.value("result", ""), "won") << r.summary.dump();
    ASSERT_FALSE(r.samples.empty());
    float peak = 0;
    for (float x : r.samples) peak = std::max(peak, std::abs(x));
    EXPECT_EQ(ClippedRuns(r.samples, ceiling), 0);
    EXPECT_LE(peak, ceiling + 0.5f / 32768);
    // Loud enough that it took the limiter to stay there: the peak sits at the ceiling.
    EXPECT_GT(peak, ceiling * 0.99f);
    RecordProperty("peak_level_" + std::to_string(level), std::to_string(peak));
  }
}

// The assets as they are, but for a silent dig clip of the same length, through links.
fs::path AssetsWithASilentDig(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir / "sounds");
  for (const auto& entry : fs::directory_iterator(Assets()))
    if (entry.path().filename() != "sounds")
      fs::create_symlink(entry.path(), dir / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(Assets() / "sounds"))
    if (entry.path().filename() != "dig.wav")
      fs::create_symlink(entry.path(), dir / "sounds" / entry.path().filename());
  std::string error;
  const auto dig = engine::ReadWavFile(AssetsSound("dig.wav"), "dig", error);
  EXPECT_TRUE(dig) << error;
  engine::WavWriter silent(dir / "sounds" / "dig.wav", dig ? dig->sampleRate : 44100, 1);
  const std::vector<int16_t> zeros(dig ? dig->samples.size() : 1000, 0);
  silent.Write(zeros.data(), zeros.size());
  EXPECT_TRUE(silent.Finish());
  return dir;
}

TEST(RunSound, TheDigIsHeardWhileTheFingerCutsSoilAndNotAfter) {
  // The reference dig of level 1: one drag down through the soil. What the dig clip adds to the
  // run is the recording less the same run with the dig clip silent.
  const auto dig = Kavro::Solution::Load(Assets() / kavro_app::ReferenceDigName("Level01"));
  const auto script = kavro_app::ScriptFromSolution(dig, 1.0f / 60);
  int down = -1, up = -1;
  for (const auto& e : script.events) {
    if (e.kind == kavro_app::ScriptEvent::Kind::FingerDown && down < 0) down = e.frame;
    if (e.kind == kavro_app::ScriptEvent::Kind::FingerUp) up = e.frame;
  }
  ASSERT_GT(down, 0);
  ASSERT_GT(up, down + 30) << "a drag of half a second or more";

  const fs::path assets = AssetsWithASilentDig(fs::temp_directory_path() /
                                               ("kavro-silent-dig-" + std::to_string(::getpid())));
  const Recording heard = Record(true, false);
  const Recording without = Record(true, false, "--autoplay --assets " + assets.string());
  fs::remove_all(assets);
  ASSERT_EQ(heard.summary.value("result", ""), "won") << heard.summary.dump();
  ASSERT_EQ(without.summary.value("result", ""), "won") << without.summary.dump();
  ASSERT_EQ(heard.samples.size(), without.samples.size());
  std::vector<float> added(heard.samples.size());
  for (size_t i = 0; i < added.size(); ++i) added[i] = heard.samples[i] - without.samples[i];

  const double from = down / 60.0, to = up / 60.0;
  // Nothing before the finger comes down; then every tenth of a second of the drag through the
  // soil is heard (the last tenth leaves the soil).
  EXPECT_EQ(Rms(added, 0, from, heard.rate), 0.0);
  for (double t = from + 0.05; t + 0.1 <= to - 0.1; t += 0.1)
    EXPECT_GT(Rms(added, t, t + 0.1, heard.rate), kHeard) << "digging at " << t << " s";
  // Once the finger is up it releases and fades out, and from then on not a sample of it is left.
  const double gone = to + 0.1 + 0.2 + 0.05;
  double last = 0;
  for (size_t i = static_cast<size_t>(gone * heard.rate); i < added.size(); ++i)
    last = std::max(last, static_cast<double>(std::abs(added[i])));
  EXPECT_EQ(last, 0.0);
  EXPECT_GT(static_cast<double>(added.size()) / heard.rate, gone + 2) << "the run goes on after";
}

// How closely `heard` from `at` seconds follows `song` from `song_at` (1: the same up to level).
double Likeness(const std::vector<float>& heard, double at, const std::vector<float>& song,
                double song_at, int rate) {
  const auto a = static_cast<size_t>(at * rate), b = static_cast<size_t>(song_at * rate);
  const size_t n = rate / 20;
  if (a + n > heard.size() || b + n > song.size()) return 0;
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = 0; i < n; ++i) {
    xy += static_cast<double>(heard[a + i]) * song[b + i];
    xx += static_cast<double>(heard[a + i]) * heard[a + i];
    yy += static_cast<double>(song[b + i]) * song[b + i];
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

TEST(RunSound, TheMenuSongPlaysBeforeTheTapAndThePlaySongDuringPlay) {
  std::string error;
  const auto menu = engine::ReadVorbisFile(AssetsSound("music_menu.ogg"), "menu", error);
  const auto play = engine::ReadVorbisFile(AssetsSound("music_play.ogg"), "play", error);
  ASSERT_TRUE(menu && play) << error;
  // Nobody taps: the menu song from the first frame.
  const Recording idle = Record(false, true, "--seconds 1.5");
  EXPECT_GT(Likeness(idle.samples, 1.2, menu->samples, 1.2, idle.rate), 0.95);
  EXPECT_LT(Likeness(idle.samples, 1.2, play->samples, 1.2, idle.rate), 0.5);
  // The reference dig taps play as soon as the level is on screen: past the crossfade only the
  // play song is heard, from the frame the tap took effect.
  const Recording played = Record(false, true);
  double best = 0;
  for (int frame = 0; frame <= kavro_app::kAutoplayPlayFrame + 2; ++frame)
    best = std::max(best,
                    Likeness(played.samples, 2.0, play->samples, 2.0 - frame / 60.0, played.rate));
  EXPECT_GT(best, 0.95);
}

}  // namespace
