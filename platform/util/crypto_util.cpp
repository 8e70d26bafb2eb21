#include "platform/util/crypto_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <climits>

#include "engine/core/log.h"
#include "platform/util/md5_digest.h"

namespace pqutil::common {

using engine::Log;

namespace {

// The encoded length is returned as an int: 4 characters for every 3 bytes.
constexpr size_t kLargestBase64Input = static_cast<size_t>(INT_MAX) / 4 * 3;

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t Base64Value(char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint32_t>(ch - 'A');
  if (ch >= 'a' && ch <= 'z') return static_cast<uint32_t>(ch - 'a' + 26);
  if (ch >= '0' && ch <= '9') return static_cast<uint32_t>(ch - '0' + 52);
  return ch == '+' ? 62u : 63u;
}

bool IsBase64Char(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == '+' || ch == '/';
}

bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

}  // namespace

void CryptoUtil::Hash::makeHash(const std::vector<uint8_t>& digest, int length) {
  int available = static_cast<int>(digest.size());
  if (length < 0 || length > available) {
    Log::Warning("[CryptoUtil] makeHash: length {} outside the digest's {} bytes, using {}", length,
                 available, length < 0 ? 0 : available);
    // A length of 20 on a 16-byte digest becomes 16 and -1 becomes 0, which keeps the iterator
    // range below inside digest.
    length = length < 0 ? 0 : available;
  }
  hash.assign(digest.begin(), digest.begin() + length);
  hashText.clear();
  hashText.reserve(hash.size() * 2);
  // The fixed width keeps leading zeros: byte 10 gives "0A", so 16 bytes always give 32
  // characters.
  for (uint8_t b : hash) hashText += fmt::format("{:02X}", b);
}

CryptoUtil::MD5::MD5() = default;
CryptoUtil::MD5::~MD5() = default;

void CryptoUtil::MD5::initialize() {
  digest.clear();
}

void CryptoUtil::MD5::update(const std::vector<uint8_t>& buffer) {
  // Each update hashes this buffer alone.
  const std::array<uint8_t, 16> out = Md5Digest(buffer.data(), buffer.size());
  digest.assign(out.begin(), out.end());
}

void CryptoUtil::MD5::update(std::string_view text, Encoding encoding) {
  update(TextEncoding::GetBytes(text, encoding));
}

void CryptoUtil::MD5::finalize() {
  if (digest.empty()) Log::Warning("[CryptoUtil] MD5: finalize before any update");
  // Asking for 0 bytes of an empty digest avoids a second warning, from the clamp in makeHash.
  makeHash(digest, digest.empty() ? 0 : kDigestLength);
}

int CryptoUtil::BASE64::encrypt(std::string_view text, std::string& data, Encoding encoding) {
  return encrypt(TextEncoding::GetBytes(text, encoding), data);
}

int CryptoUtil::BASE64::encrypt(const std::vector<uint8_t>& buffer, std::string& data) {
  data.clear();
  if (buffer.size() > kLargestBase64Input) {
    Log::Error("[CryptoUtil] BASE64: {} bytes are too many to encode", buffer.size());
    return 0;
  }
  std::string out;
  out.reserve((buffer.size() + 2) / 3 * 4);
  for (size_t at = 0; at < buffer.size(); at += 3) {
    const size_t n = std::min<size_t>(3, buffer.size() - at);
    uint32_t group = static_cast<uint32_t>(buffer[at]) << 16;
    if (n > 1) group |= static_cast<uint32_t>(buffer[at + 1]) << 8;
    if (n > 2) group |= buffer[at + 2];
    for (size_t i = 0; i < 4; ++i)
      out += i <= n ? kBase64Alphabet[(group >> (18 - 6 * i)) & 63] : '=';
  }
  data = std::move(out);
  return static_cast<int>(data.size());
}

int CryptoUtil::BASE64::decrypt(std::string_view buffer, std::vector<uint8_t>& data) {
  data.clear();
  std::string text;
  text.reserve(buffer.size());
  for (char ch : buffer)
    if (!IsSpace(ch)) text += ch;

  // Whole groups of four, '=' only as the last one or two characters.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  bool valid = text.size() % 4 == 0 && text.size() / 4 * 3 <= static_cast<size_t>(INT_MAX);
  for (size_t i = 0; valid && i < text.size() - padding; ++i) valid = IsBase64Char(text[i]);
  if (!valid) {
    Log::Warning("[CryptoUtil] BASE64: decrypt of {} characters that are not Base64",
                 buffer.size());
    return -1;
  }
  if (text.empty()) return 0;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4) {
    uint32_t group = 0;
    for (size_t i = 0; i < 4; ++i)
      group = group << 6 | (text[at + i] == '=' ? 0u : Base64Value(text[at + i]));
    for (size_t i = 0; i < 3; ++i) out.push_back(static_cast<uint8_t>(group >> (16 - 8 * i)));
  }
  out.resize(out.size() - padding);
  data = std::move(out);
  return static_cast<int>(data.size());
}

// Gives an empty string when hashing fails, because finalize then publishes an empty digest.
std::string CryptoUtil::Md5Text(std::string_view text, Encoding encoding) {
  MD5 md5;
  md5.initialize();
  md5.update(text, encoding);
  md5.finalize();
  return md5.hashText;
}

}  // namespace pqutil::common
