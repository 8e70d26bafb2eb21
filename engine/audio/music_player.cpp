/*
 * Crossfades songs by keeping a track for each one still in play. Play only sets fade goals and
 * the current song; Update moves the levels, starts, adjusts and stops the voices on the output,
 * and removes tracks that have faded out.
 */
#include "engine/audio/music_player.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

void MusicPlayer::FadeTrack(Track& t, float to, float seconds) {
  t.from = t.level;
  t.to = to;
  if (seconds <= 0) {
    t.level = to;
    t.left = t.total = 0;
    return;
  }
  t.left = t.total = seconds;
}

void MusicPlayer::Play(std::shared_ptr<AudioClip> clip, float crossfade) {
  if (clip == current_) return;
  // A track that already holds this clip turns back towards 1 from its present level, and the
  // others head for 0. Null matches no track, so everything fades out.
  for (Track& t : tracks_) FadeTrack(t, t.clip == clip ? 1.0f : 0.0f, crossfade);
  current_ = clip;
  if (!clip || clip->samples.empty()) return;
  const bool fading_back =
      std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.clip == clip; });
  if (fading_back) return;
  Track t;
  t.clip = std::move(clip);
  t.voice = next_voice_++;
  FadeTrack(t, 1.0f, crossfade);
  tracks_.push_back(std::move(t));
}

void MusicPlayer::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void MusicPlayer::Update(AudioOutput& out, float dt, float group_volume) {
  dt = std::max(0.0f, dt);
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    Track& t = *it;
    if (t.left > 0) {
      t.left = std::max(0.0f, t.left - dt);
      t.level = t.from + (t.to - t.from) * (1.0f - t.left / t.total);
    }
    // Both tests are needed: a new track also begins at level 0, but its goal is 1.
    if (t.level <= 0 && t.to <= 0) {
      if (t.started) out.Stop(t.voice);
      it = tracks_.erase(it);
      continue;
    }
    const float heard = t.level * volume_ * group_volume;
    if (!t.started) {
      out.Start(t.voice, t.clip, heard, 1.0f, true);
      t.started = true;
      t.sent = heard;
    } else if (heard != t.sent) {
      out.SetVolume(t.voice, heard);
      t.sent = heard;
    }
    ++it;
  }
}

void MusicPlayer::LeaveOutput(AudioOutput& old) {
  for (Track& t : tracks_) {
    if (t.started) old.Stop(t.voice);
    // Only what the output was told is forgotten. The fade level stays, so a crossfade goes on
    // from the same point on the new output.
    t.started = false;
    t.sent = -1;
  }
}

void MusicPlayer::StopAll(AudioOutput& out) {
  for (Track& t : tracks_)
    if (t.started) out.Stop(t.voice);
  tracks_.clear();
  current_.reset();
}

}  // namespace engine
