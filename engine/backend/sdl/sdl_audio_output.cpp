/*
 * Opens the sound device and feeds it from a callback that mixes mono, optionally records it, and
 * copies it to each device channel. Open settles the rate and channel count before building the
 * object, because the mixer and the recording both take the device's actual rate. The callback
 * shares the mixer, buffer and writer with the object, so it is attached last and detached first.
 */
#include "engine/backend/sdl/sdl_audio_output.h"

#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(const std::filesystem::path& record) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(SoftwareMixer::kDefaultRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info("no sound device ({}); the game runs silently", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = SoftwareMixer::kDefaultRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  // The device may have opened with another rate or channel count than asked for. Fill copes with
  // both, but it writes 16-bit samples and so needs this format.
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels < 1) {
    Log::Info("the sound device wants another sample format; the game runs silently");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(rate, channels));
  if (!record.empty()) {
    out->record_ = std::make_unique<WavWriter>(record, rate, 1);
    if (!out->record_->ok()) {
      Log::Error("the sound of the run cannot be written to {}", record.string());
      out->record_.reset();
    }
  }
  // From here Fill may run at once on the other thread, so record_ must already be settled. The
  // raw pointer stays valid when the unique_ptr is returned, since only ownership moves.
  Mix_HookMusic(&SdlAudioOutput::Fill, out.get());
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing the device ends the callbacks before the recording is settled.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Finished explicitly because the writer's own destructor would discard a failure.
  if (record_ && !record_->Finish())
    Log::Error("the sound of the run could not be written to {}", record_->path().string());
}

void SdlAudioOutput::Fill(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<SdlAudioOutput*>(self);
  // A frame is one sample for each channel: 4096 bytes in stereo are 1024 frames.
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * out.channels_);
  out.mono_.resize(frames);
  out.mixer_.Mix(out.mono_.data(), frames);
  if (out.record_) out.record_->Write(out.mono_.data(), frames);
  auto* dst = reinterpret_cast<int16_t*>(stream);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < out.channels_; ++c) dst[i * out.channels_ + c] = out.mono_[i];
}

}  // namespace engine
