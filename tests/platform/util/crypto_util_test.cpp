// MD5 and Base64 against published vectors, text encodings with awkward input, and the misuse
// paths (finalize before update, bad Base64) that must not crash.
#include "platform/util/crypto_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/util/text_encoding.h"

using pqutil::common::CryptoUtil;
using pqutil::common::Encoding;
using pqutil::common::TextEncoding;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view s) {
  // Each char becomes its unsigned byte value. A view made from a plain literal ends at its first
  // zero byte, so data with embedded zeros has to be written out as Bytes.
  return Bytes(s.begin(), s.end());
}

TEST(TextEncodingTest, GetBytesInEveryEncoding) {
  struct Case {
    const char* what;
    std::string text;
    Encoding encoding;
    Bytes bytes;
  };
  const std::string e_acute = "\xC3\xA9";       // U+00E9
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, outside the basic plane
  // U+1F600 minus 0x10000 is 0xF600, which splits into the surrogates D83D and DE00; in
  // little-endian order that gives 3D D8 00 DE. No byte order mark is written in any encoding.
  // ASCII yields one '?' per character, not per byte. The stray byte literal is split because
  // \xFFb would be read as one hex escape.
  const Case cases[] = {
      {"empty", "", Encoding::UTF8, {}},
      {"empty utf16", "", Encoding::Unicode, {}},
      {"ascii in utf16le", "A", Encoding::Unicode, {0x41, 0x00}},
      {"ascii in utf16be", "A", Encoding::BigEndianUnicode, {0x00, 0x41}},
      {"ascii in utf32", "A", Encoding::UTF32, {0x41, 0, 0, 0}},
      {"e acute in utf8", e_acute, Encoding::UTF8, {0xC3, 0xA9}},
      {"e acute by default", e_acute, Encoding::Default, {0xC3, 0xA9}},
      {"e acute in ascii", e_acute, Encoding::ASCII, {'?'}},
      {"e acute in utf16le", e_acute, Encoding::Unicode, {0xE9, 0x00}},
      {"emoji in utf16le", grin, Encoding::Unicode, {0x3D, 0xD8, 0x00, 0xDE}},
      {"emoji in utf16be", grin, Encoding::BigEndianUnicode, {0xD8, 0x3D, 0xDE, 0x00}},
      {"emoji in utf32", grin, Encoding::UTF32, {0x00, 0xF6, 0x01, 0x00}},
      {"emoji in ascii", grin, Encoding::ASCII, {'?'}},
      {"stray byte",
       "a\xFF"
       "b",
       Encoding::UTF8,
       {'a', 0xEF, 0xBF, 0xBD, 'b'}},
      {"stray byte in ascii", "\xFF", Encoding::ASCII, {'?'}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextEncoding::GetBytes(c.text, c.encoding), c.bytes) << c.what;
}

TEST(TextEncodingTest, InvalidUtf8BecomesOneReplacementPerBadByte) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<char32_t> points;
  };
  const char32_t r = 0xFFFD;
  // Each byte of a broken sequence is replaced on its own, so the two bytes of the cut-off E2 82
  // give two replacements. A bad lead byte does not swallow what follows, which is why '('
  // survives after C3. C0 AF would decode to '/', ED A0 80 to U+D800 and F4 90 80 80 to U+110000.
  // The embedded zero needs an explicit length of 3, or the string would end after 'a'.
  const Case cases[] = {
      {"cut off at the end", "x\xE2\x82", {'x', r, r}},
      {"overlong slash", "\xC0\xAF", {r, r}},
      {"encoded surrogate", "\xED\xA0\x80", {r, r, r}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {r, r, r, r}},
      {"lone continuation", "\x80z", {r, 'z'}},
      {"continuation missing mid-text", "\xC3(", {r, '('}},
      {"embedded zero", std::string("a\0b", 3), {'a', 0, 'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextEncoding::DecodeUtf8(c.text), c.points) << c.what;
}

TEST(CryptoUtilTest, Md5KnownVectors) {
  struct Case {
    std::string text;
    Encoding encoding;
    const char* hex;
  };
  // The digest depends on the encoded bytes, not the characters: the same e acute is hashed as C3
  // A9 in UTF-8 and as E9 00 in UTF-16. MD5 adds at least one padding byte and an 8-byte length,
  // so 55 bytes fill one 64-byte block exactly (55 + 1 + 8) and 56 need a second.
  const Case cases[] = {
      {"", Encoding::UTF8, "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", Encoding::UTF8, "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", Encoding::ASCII, "F96B697D7CB7938D525A2F31AAF161D0"},
      {"The quick brown fox jumps over the lazy dog", Encoding::Default,
       "9E107D9D372BB6826BD81D3542A419D6"},
      {"\xC3\xA9", Encoding::UTF8, "66DDCD97CFDEABB2F6FB8A999B4BC76F"},
      {"\xC3\xA9", Encoding::Unicode, "ED71E8FFD3D8C47C1A2E22C53CD384AA"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", Encoding::UTF8, "4DBED2E657457884E67137D3514119B3"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", Encoding::ASCII,
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"1234567890123456789012345678901234567890"
       "1234567890123456789012345678901234567890",
       Encoding::ASCII, "57EDF4A22BE3C955AC49DA2E2107B67A"},
      // Around the block and length-field boundaries: the padding takes one block or two.
      {std::string(55, 'a'), Encoding::ASCII, "EF1772B6DFF9A122358552954AD0DF65"},
      {std::string(56, 'a'), Encoding::ASCII, "3B0C8AC703F828B04C6C197006D17218"},
      {std::string(63, 'a'), Encoding::ASCII, "B06521F39153D618550606BE297466D5"},
      {std::string(64, 'a'), Encoding::ASCII, "014842D480B571495A4A0363793F7367"},
      {std::string(65, 'a'), Encoding::ASCII, "C743A45E0D2E6A95CB859ADAE0248435"},
      {std::string(1000, 'a'), Encoding::ASCII, "CABE45DCC9AE5B66BA86600CCA6B8BA8"},
  };
  for (const Case& c : cases) {
    CryptoUtil::MD5 md5;
    md5.initialize();
    md5.update(c.text, c.encoding);
    md5.finalize();
    EXPECT_EQ(md5.hashText, c.hex) << c.text;
    EXPECT_EQ(md5.hash.size(), 16u);
    // finalize takes the whole 16-byte digest here, so both fields hold the same bytes and
    // hashText is their 32 upper-case hex digits.
    EXPECT_EQ(md5.hash, md5.digest);
    EXPECT_EQ(CryptoUtil::Md5Text(c.text, c.encoding), c.hex);
  }
}

TEST(CryptoUtilTest, Md5UpdateReplacesTheDigestAndInitializeClearsIt) {
  CryptoUtil::MD5 md5;
  md5.initialize();
  md5.update(BytesOf("abc"));
  // update does not accumulate: this empty buffer discards the digest of "abc". Data held in
  // several pieces must be joined and passed in a single update.
  md5.update(BytesOf(""));
  md5.finalize();
  EXPECT_EQ(md5.hashText, "D41D8CD98F00B204E9800998ECF8427E")
      << "the digest of the last buffer alone";
  md5.initialize();
  EXPECT_TRUE(md5.digest.empty());

  // Without initialize the engine is made on first use.
  CryptoUtil::MD5 bare;
  bare.update(BytesOf("abc"));
  bare.finalize();
  EXPECT_EQ(bare.hashText, "900150983CD24FB0D6963F7D28E17F72");
}

TEST(CryptoUtilTest, Md5FinalizeBeforeAnyUpdateGivesEmptyResults) {
  // The capture has to exist before finalize runs, or the message would not be recorded.
  engine::LogCapture log;
  CryptoUtil::MD5 md5;
  md5.initialize();
  md5.finalize();
  EXPECT_TRUE(md5.hash.empty());
  EXPECT_EQ(md5.hashText, "");
  EXPECT_TRUE(log.Contains("[CryptoUtil] MD5: finalize before any update"));
}

TEST(CryptoUtilTest, MakeHashTakesALeadingSliceAndClampsBadLengths) {
  const Bytes digest{0x00, 0x0F, 0xA0, 0xFF};
  CryptoUtil::Hash h;
  h.makeHash(digest, 2);
  EXPECT_EQ(h.hash, (Bytes{0x00, 0x0F}));
  // Each byte gives two digits with the leading zero kept, so 0x0F becomes 0F and the text is
  // twice as long as the slice.
  EXPECT_EQ(h.hashText, "000F");
  h.makeHash(digest, 4);
  EXPECT_EQ(h.hashText, "000FA0FF");
  // The capture starts after the valid calls. Length 9 is cut to the 4 bytes available and -1 is
  // raised to 0, and each of the two logs one message.
  engine::LogCapture log;
  h.makeHash(digest, 9);
  EXPECT_EQ(h.hashText, "000FA0FF");
  h.makeHash(digest, -1);
  EXPECT_EQ(h.hashText, "");
  EXPECT_TRUE(h.hash.empty());
  EXPECT_EQ(log.Count("[CryptoUtil] makeHash"), 2);
}

TEST(CryptoUtilTest, Base64KnownVectorsBothWays) {
  struct Case {
    const char* text;
    const char* base64;
  };
  // RFC 4648, section 10.
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    // Both outputs start with old content to show that it is replaced, not appended to. The return
    // value is the length of the output: "foob" gives 8 characters one way and 4 bytes the other.
    std::string data = "stale";
    EXPECT_EQ(CryptoUtil::BASE64::encrypt(c.text, data, Encoding::UTF8),
              static_cast<int>(std::string_view(c.base64).size()));
    EXPECT_EQ(data, c.base64);
    Bytes back{1, 2, 3};
    EXPECT_EQ(CryptoUtil::BASE64::decrypt(c.base64, back),
              static_cast<int>(std::string_view(c.text).size()));
    EXPECT_EQ(back, BytesOf(c.text)) << c.base64;
  }
}

TEST(CryptoUtilTest, Base64OfBinaryAndNonAsciiText) {
  std::string data;
  // The bytes include zeros and need both '+' and '/'. Four bytes make two groups: 00 FF FE
  // becomes AP/+ and the last 00 becomes AA==, 8 characters in all.
  const Bytes binary{0x00, 0xFF, 0xFE, 0x00};
  EXPECT_EQ(CryptoUtil::BASE64::encrypt(binary, data), 8);
  EXPECT_EQ(data, "AP/+AA==");
  Bytes back;
  EXPECT_EQ(CryptoUtil::BASE64::decrypt(data, back), 4);
  EXPECT_EQ(back, binary);

  CryptoUtil::BASE64::encrypt("\xC3\xA9", data, Encoding::UTF8);
  EXPECT_EQ(data, "w6k=");
  CryptoUtil::BASE64::encrypt("\xC3\xA9", data, Encoding::Unicode);
  EXPECT_EQ(data, "6QA=");
  // Line breaks and spaces between groups are skipped, as in wrapped Base64.
  EXPECT_EQ(CryptoUtil::BASE64::decrypt(" Zm9v\r\nYmFy\n", back), 6);
  EXPECT_EQ(back, BytesOf("foobar"));
}

TEST(CryptoUtilTest, Base64RejectsTextThatIsNotBase64) {
  // These cover a character outside the alphabet, lengths that are not a multiple of four, too
  // much padding, padding before data, and data after padding. Zm9v-_== uses the URL variant's '-'
  // and '_', which are refused as well.
  const char* bad[] = {
      "Zm9v!",   "Zg=", "Z===", "====", "=Zg=", "Zg=A", "Zm9vY", "Zm 9v Y", "\xC3\xA9\xC3\xA9",
      "Zm9v-_=="};
  engine::LogCapture log;
  for (const char* text : bad) {
    // The buffer starts filled because a failed decode must also empty it, so that a caller cannot
    // take old bytes for a result.
    Bytes data{9, 9};
    EXPECT_EQ(CryptoUtil::BASE64::decrypt(text, data), -1) << text;
    EXPECT_TRUE(data.empty()) << text;
  }
  EXPECT_EQ(log.Count("[CryptoUtil] BASE64: decrypt"), static_cast<int>(std::size(bad)));
  Bytes data;
  // Empty or blank text is valid and decodes to zero bytes. Callers have to test for -1 to detect
  // failure, since an empty buffer alone does not tell the two apart.
  EXPECT_EQ(CryptoUtil::BASE64::decrypt("", data), 0);
  EXPECT_EQ(CryptoUtil::BASE64::decrypt(" \n", data), 0);
}

}  // namespace
