#include "engine/core/json_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/core/load_limits.h"
#include "engine/core/result.h"

namespace engine {

// Returns the offset where a bad sequence begins, not that of the byte that broke it. For C3 A9
// the lead gives 3, the next byte makes it 0xE9, and that is at least 0x80, so it passes; C0 80
// decodes to 0 and fails.
std::optional<size_t> JsonFile::FirstInvalidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return i;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) return i;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = byte(i + static_cast<size_t>(k));
      if ((next & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += static_cast<size_t>(extra) + 1;
  }
  return std::nullopt;
}

namespace {

// The parser's message quotes the bytes it stopped at, which may be the first byte of a multi-byte
// character cut in two: such bytes are written as \xNN so the message stays UTF-8.
std::string Utf8Safe(std::string_view message) {
  std::string out;
  while (!message.empty()) {
    const auto bad = JsonFile::FirstInvalidUtf8(message);
    out += message.substr(0, bad.value_or(message.size()));
    if (!bad) break;
    out += fmt::format("\\x{:02x}", static_cast<unsigned char>(message[*bad]));
    // Skips one byte only, so the rest is scanned afresh: a cut-off E2 82 comes out as \xe2\x82.
    message.remove_prefix(*bad + 1);
  }
  return out;
}

}  // namespace

namespace {

// Builds the document as nlohmann's own reader does, and watches what it reads: how deep it
// nests, the keys of every open object, the path to the value being read, and texts holding NUL.
// A problem stops the reading at once (no deeper document is ever built).
class WatchedReader {
 public:
  WatchedReader(Json& root, std::string_view text, const std::string& file)
      : dom_(root, false), text_(text), file_(file) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) {
    return Value() && dom_.number_float(v, s);
  }
  bool string(std::string& v) {
    if (!Value()) return false;
    if (v.find('\0') != std::string::npos)
      return Stop(Path(), "a NUL character (\\u0000) in a text",
                  "texts without control character U+0000");
    return dom_.string(v);
  }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Open(true) && dom_.start_object(n); }
  bool key(std::string& k) {
    if (k.find('\0') != std::string::npos)
      return Stop(Path(), "a NUL character (\\u0000) in a key", "keys without U+0000");
    Level& top = open_.back();
    top.key = k;
    if (!top.keys.insert(k).second)
      return Stop(Path(), "the key \"" + k + "\" is given twice in one object",
                  "each key once; the earlier value would be lost");
    return dom_.key(k);
  }
  bool end_object() {
    open_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Open(false) && dom_.start_array(n); }
  bool end_array() {
    open_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& e) {
    const auto [line, column] = LineAndColumn(position);
    const std::string at = fmt::format("line {}, column {}", line, column);
    if (e.id == 406)  // a number that does not fit a double
      return Stop(Path(true),
                  fmt::format("the number {} at {} is beyond the range of numbers",
                              Utf8Safe(last_token), at),
                  "numbers of magnitude below 1.8e308");
    return Stop("",
                fmt::format("not valid JSON at {}{}: {}", at,
                            Path().empty() ? "" : " (in " + Path() + ")", Utf8Safe(e.what())),
                "");
  }

  const std::optional<Error>& error() const { return error_; }

 private:
  struct Level {
    bool object;
    std::size_t values = 0;  // in an array: the values begun so far
    std::string key;         // in an object: the key being read
    std::unordered_set<std::string> keys;
  };

  // A value begins: in an array, the next element.
  bool Value() {
    if (!open_.empty() && !open_.back().object) ++open_.back().values;
    return true;
  }
  bool Open(bool object) {
    Value();
    if (static_cast<int>(open_.size()) >= LoadLimits::kJsonDepth)
      return Stop(Path(),
                  fmt::format("lists and objects nested more than {} deep (the limit of nesting)",
                              LoadLimits::kJsonDepth),
                  fmt::format("at most {} levels", LoadLimits::kJsonDepth));
    open_.push_back(Level{object, 0, {}, {}});
    return true;
  }
  // The path of the value being read; `next` when the reader stopped before that value began
  // (a number it could not read), so in a list it is the element after the last one begun.
  std::string Path(bool next = false) const {
    std::string out;
    for (size_t i = 0; i < open_.size(); ++i) {
      const Level& l = open_[i];
      const size_t begun = l.values + (next && i + 1 == open_.size() ? 1 : 0);
      if (l.object) {
        if (!l.key.empty()) out += (out.empty() ? "" : ".") + l.key;
      } else if (begun > 0) {
        out += "[" + std::to_string(begun - 1) + "]";
      }
    }
    // Only the end of a deep path says where: the start is the same for every one.
    if (out.size() > 200) out = "..." + out.substr(out.size() - 197);
    return out;
  }
  std::pair<std::size_t, std::size_t> LineAndColumn(std::size_t position) const {
    const std::string_view before = text_.substr(0, std::min(position, text_.size()));
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t last = before.rfind('\n');
    return {line, last == std::string_view::npos ? before.size() : before.size() - last - 1};
  }
  bool Stop(std::string field, std::string what, std::string accepted) {
    if (!error_) error_ = Error{file_, {}, std::move(field), std::move(what), std::move(accepted)};
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::string_view text_;
  const std::string& file_;
  std::vector<Level> open_;
  std::optional<Error> error_;
};

}  // namespace

std::string JsonFile::ReadFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int why = errno;
    throw LoadError(
        Error::InFile(name, fmt::format("cannot be read: {}", std::strerror(why))).Text());
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw LoadError(Error{name,
                          {},
                          {},
                          "not a regular file (a folder, a device or a pipe)",
                          "a regular file, or a link to one"}
                        .Text());
  const auto too_large = [&](std::uintmax_t size) {
    return LoadError(Error{name,
                           {},
                           {},
                           fmt::format("{} bytes is more than a data file may hold", size),
                           fmt::format("at most {} bytes", LoadLimits::kFileBytes)}
                         .Text());
  };
  if (static_cast<std::uintmax_t>(st.st_size) > LoadLimits::kFileBytes) throw too_large(st.st_size);
  // One byte past the limit is asked for, so a file that grows while it is read is caught too.
  std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      if (text.size() > LoadLimits::kFileBytes) throw too_large(text.size());
      text.resize(std::min<std::size_t>(text.size() * 2, LoadLimits::kFileBytes + 1));
    }
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      throw LoadError(
          Error::InFile(name, fmt::format("read failed: {}", std::strerror(why))).Text());
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  return text;
}

Json JsonFile::Parse(std::string_view text, const std::string& file) {
  if (const auto bad = FirstInvalidUtf8(text)) {
    throw LoadError(file + ": not UTF-8 text: invalid byte 0x" +
                    fmt::format("{:02x}", static_cast<unsigned char>(text[*bad])) + " at offset " +
                    std::to_string(*bad));
  }
  Json doc;
  WatchedReader reader(doc, text, file);
  const bool read = Json::sax_parse(text.begin(), text.end(), &reader);
  if (reader.error()) throw LoadError(reader.error()->Text());
  if (!read) throw LoadError(file + ": not valid JSON");
  return doc;
}

void JsonFile::RequireHeader(const Json& doc, const std::string& file, const char* format,
                             int version) {
  if (!doc.is_object()) throw LoadError(file + ": expected a JSON object at the top");
  const auto f = doc.find("format");
  if (f == doc.end() || !f->is_string() || f->get_ref<const std::string&>() != format)
    throw LoadError(file + ": format: expected \"" + format + "\"");
  const auto v = doc.find("version");
  // An integer is required, so 1.0 fails even for version 1.
  if (v == doc.end() || !v->is_number_integer() || *v != version)
    throw LoadError(file + ": version: expected " + std::to_string(version));
}

}  // namespace engine
