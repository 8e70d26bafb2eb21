/*
 * Turns the state of the audio sources into calls on an output, once per frame. Render moves the
 * mixer on, compares the playing sources with the voices already started, and starts, adjusts or
 * stops voices to match. It then releases the queued one-shots, updates the music and reports the
 * frame's length. PlayOneShot only queues, so its sounds wait for the next Render.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace engine {

namespace {

// Stands in when no output is installed, so `output_` is never null and its users need no test.
class SilentOutput : public AudioOutput {
 public:
  void Start(uint64_t, std::shared_ptr<const AudioClip>, float, float, bool) override {}
  void SetVolume(uint64_t, float) override {}
  void Stop(uint64_t) override {}
  void PlayOneShot(std::shared_ptr<const AudioClip>, float) override {}
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(std::make_unique<SilentOutput>()) {
  if (!engine_.assetsPath().empty()) AudioClips::SetFolder(engine_.assetsPath() / "sounds");
  engine_.AddModule(this);
}

AudioSystem::~AudioSystem() {
  // Voices are stopped in the body because `output_` still exists here; members are destroyed
  // after it.
  for (auto& [id, v] : voices_) output_->Stop(id);
  music_.StopAll(*output_);
  engine_.RemoveModule(this);
}

AudioSystem* AudioSystem::Current() {
  // The running engine's own, so Current() follows Engine::Current() when tests run several.
  const Engine* current = Engine::Current();
  return current ? current->FindModule<AudioSystem>() : nullptr;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  for (auto& [id, v] : voices_) output_->Stop(id);
  music_.LeaveOutput(*output_);
  // With the voices forgotten, the next Render sees every playing source as new and starts it on
  // the new output.
  voices_.clear();
  // Must be read before the move below empties `output`.
  silent_ = !output;
  output_ = output ? std::move(output) : std::make_unique<SilentOutput>();
}

bool AudioSystem::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, AudioGroup group,
                              OneShotKind kind) {
  if (!clip || clip->samples.empty() || volume <= 0 || AudioMixer::GroupVolume(group) <= 0)
    return false;
  pending_.push_back({std::move(clip), volume, group, kind});
  return true;
}

void AudioSystem::StartOneShots() {
  int contacts = 0;
  for (PendingShot& shot : pending_) {
    const bool contact = shot.kind == OneShotKind::Contact;
    // Dropped shots are not retried, and they neither use up a contact place nor renew the clip's
    // last start. With a gap of 0.05, a clip started at 1.00 is dropped at 1.03 and plays again at
    // 1.06.
    if (contact && contacts >= limits.contactsPerFrame) continue;
    auto last = last_start_.find(shot.clip->name);
    if (last != last_start_.end() && now_ - last->second < limits.minGapSeconds) continue;
    // Checked again because the mixer may have moved since the shot was queued.
    const float group = AudioMixer::GroupVolume(shot.group);
    if (group <= 0) continue;
    output_->PlayOneShot(shot.clip, shot.volume * group);
    last_start_[shot.clip->name] = now_;
    if (contact) ++contacts;
  }
  pending_.clear();
}

void AudioSystem::Render() {
  const float dt = engine_.clock().unscaled_delta_time;
  // Goes first so that all volumes read below belong to this frame.
  AudioMixer::Advance(dt);
  // The sources with something to say, in scene order, so the output hears them in an order
  // that does not depend on when each was made.
  std::vector<AudioSource*> sources;
  for (AudioSource* s : engine_.Listed<AudioSource>())
    if (s->alive() && s->isActiveAndEnabled() && (s->isPlaying() || s->hasOneShots()))
      sources.push_back(s);
  if (sources.size() > 1)
    std::sort(sources.begin(), sources.end(), [this](const AudioSource* a, const AudioSource* b) {
      return engine_.SceneOrderLess(*a, *b);
    });
  std::set<uint64_t> heard;
  for (AudioSource* s : sources) {
    const float group = AudioMixer::GroupVolume(s->output);
    // Taken even when muted or silent, so that old shots do not burst out when the sound returns.
    for (auto& shot : s->TakeOneShots())
      if (!s->mute && group > 0) output_->PlayOneShot(shot.clip, shot.volume * group);
    if (!s->isPlaying() || !s->clip) continue;
    const uint64_t id = s->id();
    heard.insert(id);
    // A muted source keeps its voice at volume 0, so unmuting changes the volume without a
    // restart. std::fmax also turns a NaN volume into 0.
    const float volume = s->mute ? 0.0f : std::fmax(0.0f, s->volume) * group;
    auto it = voices_.find(id);
    // A changed generation means Play was called again, so the voice restarts even if it never
    // fell silent between frames.
    if (it == voices_.end() || it->second.generation != s->playGeneration()) {
      output_->Start(id, s->clip, volume, s->pitch, s->loop);
      voices_[id] = {s->playGeneration(), volume};
    } else if (it->second.volume != volume) {
      output_->SetVolume(id, volume);
      it->second.volume = volume;
    }
  }
  // Ends the voices that no source claimed this frame; this also covers destroyed sources, since
  // only ids are compared.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (heard.count(it->first)) {
      ++it;
      continue;
    }
    output_->Stop(it->first);
    it = voices_.erase(it);
  }
  StartOneShots();
  music_.Update(*output_, dt, AudioMixer::GroupVolume(AudioGroup::Music));
  output_->FrameRendered(dt);
  // Advanced last, so all shots of one frame share one time and, with a positive gap, the same
  // clip starts at most once among them.
  now_ += dt;
}

}  // namespace engine
