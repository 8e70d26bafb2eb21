#include "engine/backend/sdl/sdl_audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
int ToMixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info("no sound device ({}); the game runs silently", SDL_GetError());
    return nullptr;
  }
  int rate = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) {
    Log::Info("the sound device wants another sample format; the game runs silently");
    Mix_CloseAudio();
    return nullptr;
  }
  Mix_AllocateChannels(32);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(rate));
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const AudioClip& clip) {
  auto& slot = chunks_[clip.name];
  if (slot) return slot->chunk;
  slot = std::make_unique<Converted>();
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
  // Nearest-sample rate change: the synthesised clips have nothing above a few kHz.
  const double step = static_cast<double>(clip.sampleRate) / rate_;
  const size_t n = static_cast<size_t>(static_cast<double>(clip.samples.size()) / step);
  slot->samples.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const size_t src = std::min(clip.samples.size() - 1, static_cast<size_t>(i * step));
    const auto s = static_cast<int16_t>(std::clamp(clip.samples[src], -1.0f, 1.0f) * 32000.0f);
    slot->samples[2 * i] = slot->samples[2 * i + 1] = s;
  }
  slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->samples.data()),
                                  static_cast<Uint32>(slot->samples.size() * sizeof(int16_t)));
  return slot->chunk;
}

void SdlAudioOutput::Start(uint64_t voice, const AudioClip& clip, float volume, float, bool loop) {
  Stop(voice);
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) return;
  Mix_Volume(ch, ToMixVolume(volume));
  channels_[voice] = ch;
  owners_[ch] = voice;
}

void SdlAudioOutput::SetVolume(uint64_t voice, float volume) {
  auto it = channels_.find(voice);
  if (it != channels_.end() && owners_[it->second] == voice)
    Mix_Volume(it->second, ToMixVolume(volume));
}

void SdlAudioOutput::Stop(uint64_t voice) {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return;
  // The channel may have finished and been handed to another voice since.
  if (owners_[it->second] == voice) {
    Mix_HaltChannel(it->second);
    owners_.erase(it->second);
  }
  channels_.erase(it);
}

void SdlAudioOutput::PlayOneShot(const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  const int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch < 0) return;
  Mix_Volume(ch, ToMixVolume(volume));
  owners_[ch] = 0;
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace engine
