// CryptoUtil: the MD5 and Base64 wrappers of the utility library (our own MD5, md5_digest.h).
//
// Users: the device profile hashes the device identifier into its 32-character id with MD5;
// Base64 is there for payloads that must travel as text. Neither is used to protect anything:
// MD5 here is a fingerprint, not a password hash.
//
// MD5 keeps the library's one-shot semantics: each `update` hashes its buffer alone and replaces
// `digest` (it does not continue an earlier update), and `finalize` publishes that digest through
// `makeHash`. So:
//   CryptoUtil::MD5 md5;
//   md5.initialize();
//   md5.update("text", Encoding::Default);
//   md5.finalize();          // md5.hashText is the upper-case hex digest
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/text_encoding.h"

namespace pqutil::common {

class CryptoUtil {
 public:
  class Hash {
   public:
    virtual ~Hash() = default;

    // `hash` = the first `length` bytes of `digest`; `hashText` = them in upper-case hex, two
    // characters a byte. A length outside 0..digest.size() is logged and clamped.
    void makeHash(const std::vector<uint8_t>& digest, int length);

    std::vector<uint8_t> hash;
    std::string hashText;
  };

  class MD5 : public Hash {
   public:
    static constexpr int kDigestLength = 16;

    MD5();
    ~MD5() override;
    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;

    // Clears `digest`.
    void initialize();
    // digest = MD5 of `buffer` alone.
    void update(const std::vector<uint8_t>& buffer);
    // digest = MD5 of the text's bytes in `encoding`.
    void update(std::string_view text, Encoding encoding);
    // makeHash(digest, 16); an empty digest (no update yet) is logged and gives empty results.
    void finalize();

    std::vector<uint8_t> digest;
  };

  class BASE64 {
   public:
    // `data` = standard Base64 (with '=' padding, no line breaks) of the text's bytes; returns
    // the length of `data`.
    static int encrypt(std::string_view text, std::string& data, Encoding encoding);
    static int encrypt(const std::vector<uint8_t>& buffer, std::string& data);
    // Decodes standard Base64 into `data` and returns the byte count. Spaces, tabs and line
    // breaks are skipped. Text that is not Base64 is logged, leaves `data` empty and returns -1.
    static int decrypt(std::string_view buffer, std::vector<uint8_t>& data);
  };

  // The upper-case hex MD5 of a text in an encoding, the shortcut for the sequence above.
  static std::string Md5Text(std::string_view text, Encoding encoding);
};

}  // namespace pqutil::common
