/*
 * Turns the catalogue JSON into checked records and keeps the result for the running engine.
 * Current builds a CatalogueCache on first use, which calls Load and then Parse; Parse checks the
 * header and reads each list item through a Reader. Problems in the data travel up as LoadError,
 * so a catalogue is either complete or absent. The cache's constructor is where that error stops
 * and becomes a log line, leaving callers of Current to handle null.
 */
#include "economy/shop_catalogue.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace Kavro {

namespace {

using engine::Json;
using engine::LoadError;

// Reads typed fields of one JSON object. An absent optional key leaves `out` untouched, so the
// defaults in the record structs apply. It keeps a reference to the object, which must outlive the
// reader.
class Reader {
 public:
  Reader(const Json& obj, std::string file, std::string where)
      : obj_(obj), file_(std::move(file)), where_(std::move(where)) {}

  // Callers rely on this never returning: ReadBall dereferences `mats` straight after the null
  // check that calls it.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw LoadError(fmt::format("{}: {}.{}: {}", file_, where_, key, problem));
  }
  const Json* Find(const char* key) const {
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  void Int(const char* key, int& out, engine::Range<int> range) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    // Values above the int64_t range would wrap in the signed read below: 18446744073709551615
    // would become -1, which kPriceRange accepts. Unsigned numbers are therefore compared with the
    // maximum first.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(range.max))
      Fail(key, fmt::format("must lie in {}..{}", range.min, range.max));
    const auto n = v->get<int64_t>();
    if (n < range.min || n > range.max)
      Fail(key, fmt::format("must lie in {}..{}", range.min, range.max));
    out = static_cast<int>(n);
  }
  void Bool(const char* key, bool& out) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) Fail(key, "expected true or false");
    out = v->get<bool>();
  }
  void Float(const char* key, float& out, engine::Range<float> range) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "expected a number");
    const double d = v->get<double>();
    // NaN compares false with both bounds, so the finite test is needed as well. The check is done
    // on the double, before narrowing.
    if (!std::isfinite(d) || d < range.min || d > range.max)
      Fail(key, fmt::format("must lie in {}..{}", range.min, range.max));
    out = static_cast<float>(d);
  }
  void String(const char* key, std::string& out, bool required) const {
    const Json* v = Find(key);
    if (!v) {
      if (required) Fail(key, "missing");
      return;
    }
    // An empty text is an error even for an optional key: "mesh": "" fails, while leaving the key
    // out keeps the default.
    if (!v->is_string() || v->get<std::string>().empty()) Fail(key, "expected a non-empty text");
    out = v->get<std::string>();
  }
  void Vec3(const char* key, engine::Vec3& out) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 3) Fail(key, "expected three numbers");
    // Components are collected locally so that `out` changes only once all three have passed.
    float c[3];
    for (size_t i = 0; i < 3; ++i) {
      if (!(*v)[i].is_number()) Fail(key, "expected three numbers");
      c[i] = (*v)[i].get<float>();
      if (!std::isfinite(c[i]) || c[i] <= 0) Fail(key, "each must be a positive number");
    }
    out = engine::Vec3{c[0], c[1], c[2]};
  }

 private:
  const Json& obj_;
  std::string file_, where_;
};

// Returns a reference into `json`, valid only as long as that document lives. An empty list is
// refused like a missing one.
const Json& List(const Json& json, const char* key, const std::string& file) {
  auto it = json.find(key);
  if (it == json.end()) throw LoadError(fmt::format("{}: {}: missing", file, key));
  if (!it->is_array() || it->empty())
    throw LoadError(fmt::format("{}: {}: expected a list of at least one item", file, key));
  return *it;
}

BallSkinRecord ReadBall(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_object()) throw LoadError(fmt::format("{}: {}: expected an object", file, where));
  Reader r(j, file, where);
  BallSkinRecord b;
  r.String("name", b.name, true);
  r.Int("price", b.price, ShopCatalogue::kPriceRange);
  r.Int("needADSCount", b.needADSCount, ShopCatalogue::kVideoCountRange);
  r.Int("finishLevel", b.finishLevel, ShopCatalogue::kLevelRange);
  r.Bool("is_Rare", b.is_Rare);
  r.Bool("ifRdmQua", b.ifRdmQua);
  r.String("mesh", b.mesh, false);
  r.Vec3("scale", b.scale);
  const Json* mats = r.Find("materials");
  if (!mats) r.Fail("materials", "missing");
  if (!mats->is_array() || mats->empty()) r.Fail("materials", "expected a list of material names");
  for (const Json& m : *mats) {
    if (!m.is_string() || m.get<std::string>().empty())
      r.Fail("materials", "expected a list of material names");
    b.materials.push_back(m.get<std::string>());
  }
  // Checked after both fields are read, so it also catches an absent key: price 1 without
  // "finishLevel" leaves the level at 0 and fails.
  if (b.price == 1 && b.finishLevel < 1)
    r.Fail("finishLevel", "a level-unlock skin (price 1) needs a level of 1 or more");
  return b;
}

VehicleRecord ReadVehicle(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_object()) throw LoadError(fmt::format("{}: {}: expected an object", file, where));
  Reader r(j, file, where);
  VehicleRecord v;
  r.String("name", v.name, true);
  r.Int("price", v.price, ShopCatalogue::kPriceRange);
  r.Int("needADSCount", v.needADSCount, ShopCatalogue::kVideoCountRange);
  r.Bool("is_Rare", v.is_Rare);
  r.Float("car_Reward", v.car_Reward, ShopCatalogue::kRewardRange);
  r.String("model", v.model, true);
  return v;
}

}  // namespace

// Items are appended in file order, which makes the vector index equal the item's number. The same
// index goes into the error location, so the fourth ball is reported as "balls[3]".
ShopCatalogue ShopCatalogue::Parse(const Json& json, const std::string& file) {
  engine::JsonFile::RequireHeader(json, file, "kavro-shop-catalogue", kVersion);
  ShopCatalogue c;
  const Json& balls = List(json, "balls", file);
  for (size_t i = 0; i < balls.size(); ++i)
    c.balls.push_back(ReadBall(balls[i], file, fmt::format("balls[{}]", i)));
  const Json& cars = List(json, "vehicles", file);
  for (size_t i = 0; i < cars.size(); ++i)
    c.vehicles.push_back(ReadVehicle(cars[i], file, fmt::format("vehicles[{}]", i)));
  return c;
}

ShopCatalogue ShopCatalogue::Load(engine::Resources& resources) {
  const Json json = resources.LoadJson(kResource);
  // The path serves error messages only; the resource name stands in when no path is found.
  const auto path = resources.PathFor(kResource);
  return Parse(json, path ? path->string() : std::string(kResource));
}

namespace {

// One per engine resources, so a test engine on other assets reads its own catalogue.
struct CatalogueCache {
  explicit CatalogueCache(engine::Resources& r) {
    // Catching here lets construction finish with an empty optional, so the failure is remembered
    // instead of thrown at whoever asked first.
    try {
      catalogue = ShopCatalogue::Load(r);
    } catch (const std::exception& e) {
      engine::Log::Error("[ShopCatalogue] {}", e.what());
    }
  }
  std::optional<ShopCatalogue> catalogue;
};

}  // namespace

// The returned pointer refers into the engine's resource cache, so it must not be kept beyond
// those resources. Without a running engine the result is null.
const ShopCatalogue* ShopCatalogue::Current() {
  auto* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  auto& cache = eng->resources().Cache<CatalogueCache>();
  return cache.catalogue ? &*cache.catalogue : nullptr;
}

}  // namespace Kavro
