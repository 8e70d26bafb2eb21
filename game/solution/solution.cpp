/*
 * Turns a recorded solution into JSON text and back, and measures its digs. Reading runs one way:
 * Load fetches the text, Parse makes a JSON tree of it, and FromJson walks the tree section by
 * section through the helpers below. Each helper takes the source name and the path walked so far,
 * so a refusal can name the exact field. One Tally travels through the whole walk and caps what a
 * solution may hold. ToJson writes the same shape back, while Digs, DragPointCount and DigLength
 * read the finished object.
 */
#include "game/solution/solution.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/json_file.h"
#include "engine/core/load_limits.h"
#include "engine/core/result.h"

namespace Kavro {

using engine::Json;
using engine::LoadError;

namespace {

// Marked noreturn, so callers may go on to use a pointer or value they have just tested without an
// else branch.
[[noreturn]] void Fail(const std::string& source, const std::string& field,
                       const std::string& what) {
  throw LoadError(source + ": " + field + ": " + what);
}

// The result points into obj, so it is valid only while that tree lives unchanged. Null means the
// key is absent; a parent that is not an object throws instead.
const Json* Member(const Json& obj, const char* key, const std::string& source,
                   const std::string& where) {
  if (!obj.is_object())
    Fail(source, where, std::string("expected an object, found ") + obj.type_name());
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// A list member; absent reads as empty, anything but an array is refused.
const Json* ListMember(const Json& obj, const char* key, const std::string& source,
                       const std::string& where) {
  const Json* list = Member(obj, key, source, where);
  // A JSON null is a value that is present but not an array, so it is refused here, while an
  // absent key passes through as a null pointer.
  if (list && !list->is_array())
    Fail(source, where + "." + key, std::string("expected a list, found ") + list->type_name());
  return list;
}

// Stored integers are ints; a float or a number outside the int range is a damaged file, not a
// value to round.
int IntMember(const Json& obj, const char* key, const std::string& source, const std::string& where,
              int min = std::numeric_limits<int>::min(),
              int max = std::numeric_limits<int>::max()) {
  const std::string field = where + "." + key;
  const Json* v = Member(obj, key, source, where);
  if (!v) Fail(source, field, "missing");
  // The test goes by the stored type, not the value: 1250.0 is a float and is refused although it
  // is whole.
  if (!v->is_number_integer())
    Fail(source, field,
         std::string("expected an integer, found ") +
             (v->is_number_float() ? "a fraction" : v->type_name()));
  // This has to come before the signed read below. 18446744073709551615 would turn into -1 there
  // and pass for an ordinary int.
  if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    Fail(source, field, "value out of range");
  const auto wide = v->get<int64_t>();
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    Fail(source, field, "value out of range");
  if (wide < min || wide > max)
    Fail(source, field,
         "value " + std::to_string(wide) + " outside " + std::to_string(min) + ".." +
             std::to_string(max));
  return static_cast<int>(wide);
}

// Positions are hundredths of a world unit, so they lie within the world's span times 100.
constexpr int kPositionLimit = static_cast<int>(engine::kWorldSpan.max) * 100;

int Position(const Json& obj, const char* key, const std::string& source,
             const std::string& where) {
  return IntMember(obj, key, source, where, -kPositionLimit, kPositionLimit);
}

// Counts what one solution holds against its limits, so a huge file is refused as it is read.
struct Tally {
  int steps = 0, entries = 0, drag_points = 0;
};

// Keeps count at or below limit, so limit - count is never negative and the cast to size_t cannot
// wrap. With a limit of 10 and a count of 7, adding 3 passes and adding 4 throws, leaving count at
// 7.
void Add(int& count, size_t more, int limit, const std::string& source, const std::string& field,
         const char* what) {
  if (more > static_cast<size_t>(limit - count))
    throw LoadError(engine::Error{source,
                                  {},
                                  field,
                                  fmt::format("more than {} {} in one solution", limit, what),
                                  fmt::format("at most {} {}", limit, what)}
                        .Text());
  count += static_cast<int>(more);
}

SolutionPlayback ReadPlayback(const Json& j, const std::string& source, const std::string& where) {
  SolutionPlayback p;
  // The range is tested before the cast, so a number below 0 or from kPlaybackItemCount up never
  // becomes an enumeration value. The action below is handled the same way.
  p.item =
      static_cast<PlaybackItem>(IntMember(j, "item", source, where, 0, kPlaybackItemCount - 1));
  p.i = IntMember(j, "i", source, where);
  p.x = Position(j, "x", source, where);
  p.y = Position(j, "y", source, where);
  // Unlike the positions, the angle may be any int: 9000 is a quarter turn, and more than a full
  // turn is accepted too.
  p.angle = IntMember(j, "angle", source, where);
  p.action = static_cast<PlaybackAction>(
      IntMember(j, "action", source, where, 0, kPlaybackActionCount - 1));
  return p;
}

// The tally comes in by reference and is shared by the sections, so the limits hold for the whole
// solution and cannot be stretched by splitting it into many sections.
SolutionSection ReadSection(const Json& j, const std::string& source, const std::string& where,
                            Tally& tally) {
  using engine::LoadLimits;
  SolutionSection s;
  if (const Json* frames = ListMember(j, "playbackFrames", source, where)) {
    // Counted before the loop, so an oversized list is refused before a single frame of it is
    // built. Entries and drag points follow the same order.
    Add(tally.steps, frames->size(), LoadLimits::kSolutionSteps, source, where + ".playbackFrames",
        "physics steps");
    for (size_t f = 0; f < frames->size(); ++f) {
      const std::string fwhere = where + ".playbackFrames[" + std::to_string(f) + "]";
      SolutionPlaybackFrame frame;
      const Json* entries = ListMember((*frames)[f], "pList", source, fwhere);
      if (entries)
        Add(tally.entries, entries->size(), LoadLimits::kSolutionEntries, source, fwhere + ".pList",
            "recorded entries");
      if (entries)
        for (size_t e = 0; e < entries->size(); ++e)
          frame.pList.push_back(
              ReadPlayback((*entries)[e], source, fwhere + ".pList[" + std::to_string(e) + "]"));
      // A step without a pList is still stored, as an empty frame. Dropping it would shift the
      // later steps forward in the playback.
      s.playbackFrames.push_back(std::move(frame));
    }
  }
  if (const Json* drags = ListMember(j, "dragList", source, where)) {
    Add(tally.drag_points, drags->size(), LoadLimits::kSolutionDragPoints, source,
        where + ".dragList", "drag points");
    for (size_t d = 0; d < drags->size(); ++d) {
      const std::string dwhere = where + ".dragList[" + std::to_string(d) + "]";
      // Within a point nothing is optional: a missing x or y throws, whereas a missing dragList
      // just leaves the section without a dig.
      const int x = Position((*drags)[d], "x", source, dwhere);
      const int y = Position((*drags)[d], "y", source, dwhere);
      s.dragList.emplace_back(x, y);
    }
  }
  return s;
}

}  // namespace

Solution Solution::FromJson(const Json& j, const std::string& source) {
  if (!j.is_object())
    Fail(source, "(top)", std::string("expected an object, found ") + j.type_name());
  const Json* sections = ListMember(j, "sectionList", source, "(top)");
  // The outermost list is the one that must be there; the lists inside a section may be absent. An
  // empty sectionList is accepted and gives a solution without sections.
  if (!sections) Fail(source, "sectionList", "missing");
  Solution out;
  Tally tally;
  for (size_t k = 0; k < sections->size(); ++k)
    out.sectionList.push_back(
        ReadSection((*sections)[k], source, "sectionList[" + std::to_string(k) + "]", tally));
  return out;
}

Solution Solution::Parse(std::string_view text, const std::string& source) {
  return FromJson(engine::JsonFile::Parse(text, source), source);
}

Solution Solution::Load(const std::filesystem::path& file) {
  return Parse(engine::JsonFile::ReadFile(file), file.string());
}

// Values are written without a range check. A position beyond kPositionLimit, possible in a
// solution built in code, is written as it stands and then refused by FromJson.
std::string Solution::ToJson() const {
  // ordered_json keeps declaration order, as the stored form has it.
  using OJ = nlohmann::ordered_json;
  // Created as an array from the start. A default JSON value is null, so an empty list would be
  // written as null, which ListMember refuses on reading.
  OJ sections = OJ::array();
  for (const auto& s : sectionList) {
    OJ frames = OJ::array();
    for (const auto& f : s.playbackFrames) {
      OJ entries = OJ::array();
      for (const auto& p : f.pList)
        entries.push_back(OJ{{"item", static_cast<int>(p.item)},
                             {"i", p.i},
                             {"x", p.x},
                             {"y", p.y},
                             {"angle", p.angle},
                             {"action", static_cast<int>(p.action)}});
      frames.push_back(OJ{{"pList", std::move(entries)}});
    }
    OJ drags = OJ::array();
    for (const auto& d : s.dragList) drags.push_back(OJ{{"x", d.x}, {"y", d.y}});
    sections.push_back(OJ{{"playbackFrames", std::move(frames)}, {"dragList", std::move(drags)}});
  }
  return OJ{{"sectionList", std::move(sections)}}.dump();
}

// The pointers lead into sectionList: changing that list or destroying the Solution leaves them
// dangling. As sections without a dig are skipped, a position in the result is not a section
// index.
std::vector<const std::vector<DragPos>*> Solution::Digs() const {
  std::vector<const std::vector<DragPos>*> out;
  for (const auto& s : sectionList)
    if (!s.dragList.empty()) out.push_back(&s.dragList);
  return out;
}

size_t Solution::DragPointCount() const {
  size_t n = 0;
  for (const auto& s : sectionList) n += s.dragList.size();
  return n;
}

// Adds the straight distances between neighbouring points of one dig; the gap from one dig to the
// next is not counted. From (1000, 2000) to (1040, 1980) dx is 0.4 and dy is -0.2, which adds
// about 0.447. A dig of one point adds 0.
double Solution::DigLength() const {
  double total = 0;
  for (const auto* dig : Digs())
    for (size_t k = 1; k < dig->size(); ++k) {
      // In doubles: a solution built in code is not range-checked, and the difference of two
      // ints can overflow one.
      const double dx = (static_cast<double>((*dig)[k].x) - (*dig)[k - 1].x) * 0.01;
      const double dy = (static_cast<double>((*dig)[k].y) - (*dig)[k - 1].y) * 0.01;
      total += std::sqrt(dx * dx + dy * dy);
    }
  return total;
}

}  // namespace Kavro
