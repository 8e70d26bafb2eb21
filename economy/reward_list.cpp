/*
 * Turns the reward JSON into a RewardLists and rejects the whole file at the first bad field.
 * Parse walks the sections, wrapping each object in a RewardReader that checks types and ranges
 * and knows its own path for error texts. The Read functions build single records and segments
 * from those readers. Current serves the parsed lists from a cache held with the engine's
 * resources, where a load error is logged rather than passed on.
 */
#include "economy/reward_list.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "economy/shop_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/records/coin_amount.h"

namespace Kavro {

namespace {

using engine::Json;
using engine::LoadError;

// Wraps one JSON object together with its place in the file. It keeps a reference to the object,
// so the parsed document must outlive the reader. With where_ "daily.days[3]", a failure on
// "reward" is reported as "daily.days[3].reward".
class RewardReader {
 public:
  RewardReader(const Json& obj, std::string file, std::string where)
      : obj_(obj), file_(std::move(file)), where_(std::move(where)) {
    if (!obj_.is_object())
      throw LoadError(fmt::format("{}: {}: expected an object", file_, where_));
  }

  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw LoadError(fmt::format("{}: {}.{}: {}", file_, where_, key, problem));
  }
  const Json* Find(const char* key) const {
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  const Json& Need(const char* key) const {
    const Json* v = Find(key);
    if (!v) Fail(key, "missing");
    return *v;
  }
  // An absent key returns the fallback without a range check, so a fallback may lie outside the
  // range as a "not set" value. A number written as 3.0 is refused, being no integer in JSON
  // terms. The range is tested on a double, so a value too large for int fails here instead of
  // being cut short by the cast.
  int Int(const char* key, int fallback, engine::Range<int> range) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    const double n = v->get<double>();
    if (n < range.min || n > range.max)
      Fail(key, fmt::format("must lie in {}..{}", range.min, range.max));
    return static_cast<int>(v->get<int64_t>());
  }
  float Float(const char* key, engine::Range<float> range) const {
    const Json& v = Need(key);
    if (!v.is_number()) Fail(key, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < range.min || d > range.max)
      Fail(key, fmt::format("must lie in {}..{}", range.min, range.max));
    return static_cast<float>(d);
  }
  // An optional text may be left out, which gives "", but a key that is present with an empty text
  // is still an error.
  std::string Text(const char* key, bool required) const {
    const Json* v = Find(key);
    if (!v) {
      if (required) Fail(key, "missing");
      return {};
    }
    if (!v->is_string() || v->get<std::string>().empty()) Fail(key, "expected a non-empty text");
    return v->get<std::string>();
  }
  const Json& List(const char* key, size_t least, size_t most) const {
    const Json& v = Need(key);
    if (!v.is_array() || v.size() < least || v.size() > most)
      Fail(key, least == most ? fmt::format("expected a list of {} entries", least)
                              : fmt::format("expected a list of {} to {} entries", least, most));
    return v;
  }
  std::string Where(const char* key, size_t i) const {
    return fmt::format("{}.{}[{}]", where_, key, i);
  }
  const std::string& file() const { return file_; }

 private:
  const Json& obj_;
  std::string file_, where_;
};

constexpr engine::Range<int> kCoins{0, kMaxCoins};
// This bounds only the number itself; whether the shop has an entry at that position is not
// checked while reading.
constexpr engine::Range<int> kItems{0, ShopCatalogue::kOwnedCountRange.max};

RewardRecord ReadRecord(const Json& j, const std::string& file, const std::string& where) {
  RewardReader r(j, file, where);
  RewardRecord rec;
  rec.unit = r.Text("unit", true);
  // The unit has to be read first, because it decides whether reward is a coin amount or a shop
  // position and so which limit applies.
  rec.reward = r.Int("reward", 0, rec.isCoins() ? kCoins : kItems);
  rec.sprite = r.Text("sprite", false);
  rec.fallbackCoins = r.Int("fallbackCoins", 0, kCoins);
  return rec;
}

WheelSegment ReadSegment(const Json& j, const std::string& file, const std::string& where,
                         int index) {
  RewardReader r(j, file, where);
  WheelSegment s;
  const std::string prize = r.Text("prize", true);
  if (prize == "coins")
    s.prize = WheelSegment::Prize::coins;
  else if (prize == "ball")
    s.prize = WheelSegment::Prize::ball;
  else if (prize == "vehicle")
    s.prize = WheelSegment::Prize::vehicle;
  else
    r.Fail("prize", "expected \"coins\", \"ball\" or \"vehicle\"");
  s.coins = r.Int("coins", 0, kCoins);
  s.share = r.Float("share", {0.0f, 100.0f});
  // The pointer must stay clear of the sector's edges, so a rest angle never reads as two.
  const float lo = static_cast<float>(index) * RewardLists::kSegmentDegrees;
  // The entry's index in the list fixes its sector, so reordering segments means changing their
  // angles too. Index 2 starts at 90 degrees and accepts rest angles from 91 to 134.
  const engine::Range<float> sector{lo + 1.0f, lo + RewardLists::kSegmentDegrees - 1.0f};
  s.restFrom = r.Float("restFrom", sector);
  s.restTo = r.Float("restTo", sector);
  // Equal angles are allowed and give the segment a single resting place.
  if (s.restTo < s.restFrom) r.Fail("restTo", "must not be below restFrom");
  return s;
}

// Reads a roll segment, whose rest angle is worked out from its slot instead of being read: slot 6
// gives (6 - 6) x 60 = 0 degrees and slot 1 gives 300.
WheelSegment ReadRollSegment(const Json& j, const std::string& file, const std::string& where) {
  RewardReader r(j, file, where);
  WheelSegment s;
  // Int would quietly return 0 for a missing slot, which is outside 1..6, so the key is demanded
  // first.
  r.Need("slot");
  s.slot = r.Int("slot", 0, {1, RewardLists::kRollSegments});
  s.coins = r.Int("coins", 0, kCoins);
  s.share = r.Float("share", {0.0f, 100.0f});
  s.line = r.Text("line", false);
  // The face has turned 60 x slot degrees clockwise when the segment is under the pointer.
  s.restFrom = s.restTo =
      static_cast<float>(RewardLists::kRollSegments - s.slot) * RewardLists::kRollDegrees;
  return s;
}

void RequireShares(const RewardReader& r, const char* key, const std::vector<WheelSegment>& list) {
  double total = 0;
  for (const WheelSegment& s : list) total += s.share;
  // The tolerance absorbs float rounding, not careless figures: six shares of 16.6667 add up to
  // about 100.0002 and pass, while six of 16.67 make 100.02 and fail.
  if (std::fabs(total - 100.0) > 1e-3)
    r.Fail(key, fmt::format("the shares add up to {}, not 100", total));
}

}  // namespace

RewardLists RewardLists::Parse(const Json& json, const std::string& file) {
  engine::JsonFile::RequireHeader(json, file, "kavro-reward-lists", kVersion);
  RewardReader top(json, file, "lists");
  RewardLists out;

  RewardReader daily(top.Need("daily"), file, "daily");
  const Json& days = daily.List("days", kDays, kDays);
  for (size_t i = 0; i < days.size(); ++i)
    out.days.push_back(ReadRecord(days[i], file, daily.Where("days", i)));
  out.bonusBallFromDay = daily.Int("bonusBallFromDay", 0, {0, kDays});
  out.bonusBall = daily.Int("bonusBall", -1, {-1, kItems.max});

  RewardReader timed(top.Need("timed"), file, "timed");
  // The upper limit is one week in minutes, 10080; the default of 240 is four hours.
  out.timedIntervalMinutes = timed.Int("intervalMinutes", 240, {1, 7 * 24 * 60});
  const Json& rewards = timed.List("rewards", 1, 100);
  for (size_t i = 0; i < rewards.size(); ++i)
    out.timed.push_back(ReadRecord(rewards[i], file, timed.Where("rewards", i)));

  RewardReader wheel(top.Need("wheel"), file, "wheel");
  out.spinCoins = wheel.Int("spinCoins", 1000, {1, kMaxCoins});
  const Json& segments = wheel.List("segments", kSegments, kSegments);
  for (size_t i = 0; i < segments.size(); ++i)
    out.segments.push_back(
        ReadSegment(segments[i], file, wheel.Where("segments", i), static_cast<int>(i)));
  RequireShares(wheel, "segments", out.segments);

  if (const Json* coasting = top.Find("coastingWheel")) {
    RewardReader c(*coasting, file, "coastingWheel");
    // A section that is present must name its price, since the fallback of 0 would read as "no
    // coasting wheel".
    c.Need("spinCoins");
    out.coastingSpinCoins = c.Int("spinCoins", 0, {1, kMaxCoins});
  }
  if (const Json* roll = top.Find("roll")) {
    RewardReader r(*roll, file, "roll");
    const Json& list = r.List("segments", kRollSegments, kRollSegments);
    // Indexed directly by slot, so element 0 stays unused. Six entries with no slot repeated
    // within 1..6 means each position on the face is filled exactly once.
    bool taken[kRollSegments + 1] = {};
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = r.Where("segments", i);
      out.rollSegments.push_back(ReadRollSegment(list[i], file, where));
      bool& slot = taken[out.rollSegments.back().slot];
      if (slot)
        throw LoadError(fmt::format("{}: {}.slot: another segment sits there", file, where));
      slot = true;
    }
    RequireShares(r, "segments", out.rollSegments);
  }
  return out;
}

namespace {

// Parses in its constructor and catches the failure there, so the object still exists with lists
// empty, which Current turns into null.
struct ListsCache {
  explicit ListsCache(engine::Resources& r) {
    try {
      const auto path = r.PathFor(RewardLists::kResource);
      lists = RewardLists::Parse(r.LoadJson(RewardLists::kResource),
                                 path ? path->string() : RewardLists::kResource);
    } catch (const std::exception& e) {
      engine::Log::Error("[RewardLists] {}", e.what());
    }
  }
  std::optional<RewardLists> lists;
};

}  // namespace

const RewardLists* RewardLists::Current() {
  auto* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  auto& cache = eng->resources().Cache<ListsCache>();
  // The pointer leads into the cached object, so callers must neither delete it nor keep it beyond
  // the engine's resources.
  return cache.lists ? &*cache.lists : nullptr;
}

}  // namespace Kavro
