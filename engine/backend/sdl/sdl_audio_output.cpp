#include "engine/backend/sdl/sdl_audio_output.h"

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(const std::filesystem::path& record) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("no sound device ({}); the game runs silently", SDL_GetError());
    return nullptr;
  }
  // The device's thread calls Fill only once it is unpaused, after the output below is complete.
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(SoftwareMixer::kDefaultRate, 2));
  SDL_AudioSpec want{};
  want.freq = SoftwareMixer::kDefaultRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Fill;
  want.userdata = out.get();
  SDL_AudioSpec got{};
  // The mix keeps its rate and sample format (SDL converts to the device's); the channels are
  // the device's, each given the same mono mix.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (out->device_ == 0 || got.channels < 1) {
    Log::Info("no sound device ({}); the game runs silently", SDL_GetError());
    if (out->device_ != 0) SDL_CloseAudioDevice(out->device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->channels_ = got.channels;
  if (!record.empty()) {
    out->record_ = std::make_unique<WavWriter>(record, SoftwareMixer::kDefaultRate, 1);
    if (!out->record_->ok()) {
      Log::Error("the sound of the run cannot be written to {}", record.string());
      out->record_.reset();
    }
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing the device ends the callbacks before the recording is settled.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
