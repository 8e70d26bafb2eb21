#include "engine/audio/vorbis_file.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace engine {

namespace {

// A decoded song longer than this is refused rather than allowed to fill memory.
constexpr long kMaxSeconds = 600;

}  // namespace

std::shared_ptr<AudioClip> ReadVorbisFile(const std::filesystem::path& path,
                                          const std::string& name, std::string& error) {
  FILE* file = std::fopen(path.string().c_str(), "rb");
  if (!file) {
    error = path.string() + ": cannot be opened";
    return nullptr;
  }
  OggVorbis_File vf;
  // On success the decoder owns the FILE and closes it in ov_clear.
  if (ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
    std::fclose(file);
    error = path.string() + ": not an Ogg Vorbis stream";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000) {
    ov_clear(&vf);
    error = path.string() + ": unusable stream header (channels or sample rate)";
    return nullptr;
  }
  const int channels = info->channels;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0 && total <= kMaxSeconds * info->rate)
    clip->samples.reserve(static_cast<size_t>(total));
  const size_t limit = static_cast<size_t>(kMaxSeconds * info->rate);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long got = ov_read_float(&vf, &pcm, 4096, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: decoding goes on after it
    if (got < 0) {
      ov_clear(&vf);
      error = path.string() + ": the stream is damaged (decoding stopped)";
      return nullptr;
    }
    // Chained streams could change their channel count between sections.
    const int ch = ov_info(&vf, section) ? ov_info(&vf, section)->channels : channels;
    for (long i = 0; i < got; ++i) {
      float sum = 0;
      for (int c = 0; c < ch; ++c) sum += pcm[c][i];
      clip->samples.push_back(sum / static_cast<float>(ch));
    }
    if (clip->samples.size() > limit) {
      ov_clear(&vf);
      error = path.string() + ": longer than " + std::to_string(kMaxSeconds) + " seconds";
      return nullptr;
    }
  }
  ov_clear(&vf);
  return clip;
}

}  // namespace engine
