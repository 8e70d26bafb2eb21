/*
 * Parses a WAV held in memory by walking its chunks, and writes one whose header is completed at
 * the end. Reading from disk just loads the bytes and hands them to the in-memory parser, which
 * keeps the "fmt " fields until "data" arrives and then builds the clip. The writer lays down a
 * 44-byte header with placeholder sizes, appends samples while counting frames, and derives both
 * sizes from that count on finishing. The byte helpers fix little-endian order on both sides,
 * whatever the host's order.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// Does no bounds check: the caller must know that at + 4 bytes exist. The unsigned char casts stop
// a byte such as 0xFF from sign-extending over the others.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU32(std::ostream& out, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                         static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.write(bytes, 4);
}
void PutU16(std::ostream& out, uint16_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(bytes, 2);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> ReadWavBytes(const std::string& b, const std::string& name,
                                        const std::string& where, std::string& error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
    error = where + ": " + what;
    return nullptr;
  };
  // Needs 12 bytes: the RIFF tag, a size that is not looked at, and the WAVE tag. Chunks start
  // right after, at offset 12.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const uint64_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // The loop condition guarantees body <= b.size(), so the subtraction cannot wrap. Comparing
    // this way round also avoids adding an untrusted size to an offset.
    if (size > b.size() - body) return fail("chunk \"" + id + "\" runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return fail("chunk \"fmt \" is too short");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      // An extensible format too short to hold a sub-format keeps 0xFFFE and is refused at "data"
      // as not PCM.
      bits = U16(b, body + 14);
      // The extensible form keeps the real format in the first two bytes of its sub-format.
      if (format == kFormatExtensible && size >= 26) format = U16(b, body + 24);
      have_format = true;
    } else if (id == "data") {
      // The samples cannot be interpreted without the format fields, so the order of the two
      // chunks matters. The format values are checked here rather than when they are read.
      if (!have_format) return fail("chunk \"data\" comes before \"fmt \"");
      if (format != kFormatPcm) return fail("format " + std::to_string(format) + " is not PCM");
      if (channels < 1 || channels > 2)
        return fail("channels " + std::to_string(channels) + " (only mono or stereo)");
      if (bits != 8 && bits != 16)
        return fail("bits per sample " + std::to_string(bits) + " (only 8 or 16)");
      if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate));
      const size_t bytes_per_frame = channels * (bits / 8u);
      // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo at 4 bytes
      // per frame give 2 frames. A size of 0 gives a clip with no samples.
      const size_t frames = static_cast<size_t>(size) / bytes_per_frame;
      auto clip = std::make_shared<AudioClip>();
      clip->name = name;
      clip->sampleRate = static_cast<int>(rate);
      clip->samples.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t c = 0; c < channels; ++c) {
          const size_t p = body + i * bytes_per_frame + c * (bits / 8u);
          // 16-bit samples are signed, so 0x8000 becomes -1.0. 8-bit samples are unsigned around
          // 128: 0 becomes -1.0, 128 becomes 0 and 255 becomes 127/128.
          if (bits == 16)
            sum += static_cast<float>(static_cast<int16_t>(U16(b, p))) / 32768.0f;
          else
            sum += (static_cast<float>(static_cast<unsigned char>(b[p])) - 128.0f) / 128.0f;
        }
        // Averaging instead of summing keeps stereo within the range of one channel: 0.5 and 1.0
        // give 0.75.
        clip->samples[i] = sum / static_cast<float>(channels);
      }
      return clip;
    }
    // Chunks are padded to an even length and the pad byte is not part of the size, so a 5-byte
    // chunk moves on by 6. Without this the next id would be read one byte early.
    at = body + static_cast<size_t>(size) + (size & 1);
  }
  return fail(have_format ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

std::shared_ptr<AudioClip> ReadWavFile(const std::filesystem::path& path, const std::string& name,
                                       std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be opened";
    return nullptr;
  }
  std::ostringstream bytes;
  // An empty file leaves an empty string here, which the parser then reports as a missing
  // RIFF/WAVE header.
  bytes << in.rdbuf();
  return ReadWavBytes(bytes.str(), name, path.string(), error);
}

WavWriter::WavWriter(const std::filesystem::path& path, int sample_rate, int channels)
    : path_(path),
      out_(path, std::ios::binary | std::ios::trunc),
      sample_rate_(sample_rate),
      channels_(std::clamp(channels, 1, 2)) {
  ok_ = static_cast<bool>(out_);
  if (!ok_) return;
  // A header with empty sizes; Finish writes the real ones.
  out_.write("RIFF", 4);
  // The RIFF size counts what follows its own field: 44 header bytes minus the first 8, plus the
  // sample data, which is still 0.
  PutU32(out_, 36);
  out_.write("WAVEfmt ", 8);
  PutU32(out_, 16);
  PutU16(out_, kFormatPcm);
  PutU16(out_, static_cast<uint16_t>(channels_));
  PutU32(out_, static_cast<uint32_t>(sample_rate_));
  // Bytes per second, then bytes per frame below: 44100 Hz mono gives 88200 and 2.
  PutU32(out_, static_cast<uint32_t>(sample_rate_ * channels_ * 2));
  PutU16(out_, static_cast<uint16_t>(channels_ * 2));
  PutU16(out_, 16);
  out_.write("data", 4);
  PutU32(out_, 0);
  ok_ = static_cast<bool>(out_);
}

WavWriter::~WavWriter() {
  Finish();
}

void WavWriter::Write(const int16_t* samples, size_t frames) {
  if (!ok_ || finished_ || frames == 0) return;
  // The RIFF sizes are 32-bit: past 4 GB the file stops growing rather than lie in its header.
  const uint64_t room = (std::numeric_limits<uint32_t>::max() - 36u) / (2u * channels_) - frames_;
  // frames_ never passes the limit because each write is cut to the room left, so the subtraction
  // above cannot wrap. In mono the limit is 2147483629 frames; once it is reached, writes add
  // nothing and ok_ stays as it was.
  frames = static_cast<size_t>(std::min<uint64_t>(frames, room));
  std::string bytes(frames * channels_ * 2, '\0');
  for (size_t i = 0; i < frames * channels_; ++i) {
    const auto v = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(v & 0xff);
    bytes[2 * i + 1] = static_cast<char>(v >> 8);
  }
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  frames_ += frames;
  ok_ = static_cast<bool>(out_);
}

bool WavWriter::Finish() {
  // The destructor calls this again after an explicit call, so later calls just repeat the first
  // result.
  if (finished_) return ok_;
  finished_ = true;
  if (!out_.is_open()) return false;
  // Fits 32 bits because Write limits frames_.
  const auto data_bytes = static_cast<uint32_t>(frames_ * 2u * channels_);
  // Offsets 4 and 40 are the RIFF and data size fields of the header laid down by the constructor;
  // changing that header means changing these too.
  out_.seekp(4);
  PutU32(out_, 36 + data_bytes);
  out_.seekp(40);
  PutU32(out_, data_bytes);
  out_.close();
  // Closing flushes what is still buffered, so a full disk may show up only here.
  ok_ = ok_ && !out_.fail();
  return ok_;
}

}  // namespace engine
