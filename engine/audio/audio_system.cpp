#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/audio_mixer.h"

namespace engine {

namespace {

class SilentOutput : public AudioOutput {
 public:
  void Start(uint64_t, const AudioClip&, float, float, bool) override {}
  void SetVolume(uint64_t, float) override {}
  void Stop(uint64_t) override {}
  void PlayOneShot(const AudioClip&, float) override {}
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(std::make_unique<SilentOutput>()) {
  engine_.AddModule(this);
}

AudioSystem::~AudioSystem() {
  for (auto& [id, v] : voices_) output_->Stop(id);
  engine_.RemoveModule(this);
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  for (auto& [id, v] : voices_) output_->Stop(id);
  voices_.clear();
  output_ = output ? std::move(output) : std::make_unique<SilentOutput>();
}

void AudioSystem::Render() {
  AudioMixer::Advance(engine_.clock().unscaled_delta_time);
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
    for (auto& shot : s->TakeOneShots())
      if (!s->mute && group > 0) output_->PlayOneShot(*shot.clip, shot.volume * group);
    if (!s->isPlaying() || !s->clip) continue;
    const uint64_t id = s->id();
    heard.insert(id);
    const float volume = s->mute ? 0.0f : std::fmax(0.0f, s->volume) * group;
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.generation != s->playGeneration()) {
      output_->Start(id, *s->clip, volume, s->pitch, s->loop);
      voices_[id] = {s->playGeneration(), volume};
    } else if (it->second.volume != volume) {
      output_->SetVolume(id, volume);
      it->second.volume = volume;
    }
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (heard.count(it->first)) {
      ++it;
      continue;
    }
    output_->Stop(it->first);
    it = voices_.erase(it);
  }
}

}  // namespace engine
