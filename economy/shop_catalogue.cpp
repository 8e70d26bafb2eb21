#include "economy/shop_catalogue.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace Kavro {

namespace {

using engine::Json;
using engine::LoadError;

class Reader {
 public:
  Reader(const Json& obj, std::string file, std::string where)
      : obj_(obj), file_(std::move(file)), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw LoadError(fmt::format("{}: {}.{}: {}", file_, where_, key, problem));
  }
  const Json* Find(const char* key) const {
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  void Int(const char* key, int& out, std::optional<int> min = std::nullopt) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    const auto n = v->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(key, "out of range");
    if (min && n < *min) Fail(key, fmt::format("must be at least {}", *min));
    out = static_cast<int>(n);
  }
  void Bool(const char* key, bool& out) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) Fail(key, "expected true or false");
    out = v->get<bool>();
  }
  void Float(const char* key, float& out) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "expected a number");
    out = v->get<float>();
    if (!std::isfinite(out)) Fail(key, "must be finite");
  }
  void String(const char* key, std::string& out, bool required) const {
    const Json* v = Find(key);
    if (!v) {
      if (required) Fail(key, "missing");
      return;
    }
    if (!v->is_string() || v->get<std::string>().empty()) Fail(key, "expected a non-empty text");
    out = v->get<std::string>();
  }
  void Vec3(const char* key, engine::Vec3& out) const {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 3) Fail(key, "expected three numbers");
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
  r.Int("price", b.price);
  r.Int("needADSCount", b.needADSCount, 0);
  r.Int("finishLevel", b.finishLevel, 0);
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
  if (b.price == 1 && b.finishLevel < 1)
    r.Fail("finishLevel", "a level-unlock skin (price 1) needs a level of 1 or more");
  return b;
}

VehicleRecord ReadVehicle(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_object()) throw LoadError(fmt::format("{}: {}: expected an object", file, where));
  Reader r(j, file, where);
  VehicleRecord v;
  r.String("name", v.name, true);
  r.Int("price", v.price);
  r.Int("needADSCount", v.needADSCount, 0);
  r.Bool("is_Rare", v.is_Rare);
  r.Float("car_Reward", v.car_Reward);
  if (v.car_Reward < 0) r.Fail("car_Reward", "must not be negative");
  r.String("model", v.model, true);
  return v;
}

}  // namespace

ShopCatalogue ShopCatalogue::Parse(const Json& json, const std::string& file) {
  if (!json.is_object()) throw LoadError(fmt::format("{}: expected a JSON object", file));
  if (json.value("format", std::string()) != "kavro-shop-catalogue")
    throw LoadError(fmt::format("{}: format: expected \"kavro-shop-catalogue\"", file));
  const auto version = json.find("version");
  if (version == json.end() || !version->is_number_integer() || version->get<int>() != kVersion)
    throw LoadError(fmt::format("{}: version: expected {}", file, kVersion));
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
  const auto path = resources.PathFor(kResource);
  return Parse(json, path ? path->string() : std::string(kResource));
}

namespace {

// One per engine resources, so a test engine on other assets reads its own catalogue.
struct CatalogueCache {
  explicit CatalogueCache(engine::Resources& r) {
    try {
      catalogue = ShopCatalogue::Load(r);
    } catch (const std::exception& e) {
      engine::Log::Error("[ShopCatalogue] {}", e.what());
    }
  }
  std::optional<ShopCatalogue> catalogue;
};

}  // namespace

const ShopCatalogue* ShopCatalogue::Current() {
  auto* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  auto& cache = eng->resources().Cache<CatalogueCache>();
  return cache.catalogue ? &*cache.catalogue : nullptr;
}

}  // namespace Kavro
