#include "platform/util/crypto_util.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <climits>

#include "engine/core/log.h"

namespace pqutil::common {

using engine::Log;

namespace {

// EVP_EncodeBlock takes an int count and writes 4 characters for every 3 bytes.
constexpr size_t kLargestBase64Input = static_cast<size_t>(INT_MAX) / 4 * 3;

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
    length = length < 0 ? 0 : available;
  }
  hash.assign(digest.begin(), digest.begin() + length);
  hashText.clear();
  hashText.reserve(hash.size() * 2);
  for (uint8_t b : hash) hashText += fmt::format("{:02X}", b);
}

void CryptoUtil::MD5::EngineFree::operator()(evp_md_ctx_st* engine) const {
  EVP_MD_CTX_free(engine);
}

CryptoUtil::MD5::MD5() = default;
CryptoUtil::MD5::~MD5() = default;

void CryptoUtil::MD5::initialize() {
  digest.clear();
  engine_.reset(EVP_MD_CTX_new());
  if (!engine_) Log::Error("[CryptoUtil] MD5: could not create the digest engine");
}

void CryptoUtil::MD5::update(const std::vector<uint8_t>& buffer) {
  if (!engine_) engine_.reset(EVP_MD_CTX_new());
  digest.clear();
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int outLength = 0;
  // Each update starts the engine afresh: the digest is of this buffer alone.
  bool ok = engine_ && EVP_DigestInit_ex(engine_.get(), EVP_md5(), nullptr) == 1 &&
            EVP_DigestUpdate(engine_.get(), buffer.data(), buffer.size()) == 1 &&
            EVP_DigestFinal_ex(engine_.get(), out, &outLength) == 1;
  if (!ok) {
    Log::Error("[CryptoUtil] MD5: digest of {} bytes failed", buffer.size());
    return;
  }
  digest.assign(out, out + outLength);
}

void CryptoUtil::MD5::update(std::string_view text, Encoding encoding) {
  update(TextEncoding::GetBytes(text, encoding));
}

void CryptoUtil::MD5::finalize() {
  if (digest.empty()) Log::Warning("[CryptoUtil] MD5: finalize before any update");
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
  // Room for the terminating zero EVP_EncodeBlock writes.
  std::string out((buffer.size() + 2) / 3 * 4 + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), buffer.data(),
                               static_cast<int>(buffer.size()));
  out.resize(static_cast<size_t>(length));
  data = std::move(out);
  return length;
}

int CryptoUtil::BASE64::decrypt(std::string_view buffer, std::vector<uint8_t>& data) {
  data.clear();
  std::string text;
  text.reserve(buffer.size());
  for (char ch : buffer)
    if (!IsSpace(ch)) text += ch;

  // EVP_DecodeBlock accepts '=' anywhere and counts padding as data, so the shape is checked
  // here and the padding taken off afterwards.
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

  std::vector<uint8_t> out(text.size() / 4 * 3);
  int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
  if (length < 0) {
    Log::Warning("[CryptoUtil] BASE64: decrypt of {} characters failed", buffer.size());
    return -1;
  }
  out.resize(static_cast<size_t>(length) - padding);
  data = std::move(out);
  return static_cast<int>(data.size());
}

std::string CryptoUtil::Md5Text(std::string_view text, Encoding encoding) {
  MD5 md5;
  md5.initialize();
  md5.update(text, encoding);
  md5.finalize();
  return md5.hashText;
}

}  // namespace pqutil::common
