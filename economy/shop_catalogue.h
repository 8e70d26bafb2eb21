// ShopCatalogue: the ball skins and vehicles the shop sells, read from "shop/catalogue.json" under
// the asset folder (format "kavro-shop-catalogue", version 1). An item's number (`myCount`, the
// suffix of its preference keys) is its position in its list, so entries may be appended but
// never reordered or removed once players own them.
//
//   {"format": "kavro-shop-catalogue", "version": 1,
//    "balls":    [{"name": "Ruby", "price": 300, "needADSCount": 0, "finishLevel": 0,
//                  "is_Rare": false, "ifRdmQua": false, "mesh": "Sphere",
//                  "materials": ["shop/Ruby"], "scale": [0.9, 0.9, 0.9]}],
//    "vehicles": [{"name": "Dumper", "price": 0, "needADSCount": 0, "is_Rare": false,
//                  "car_Reward": 1.0, "model": "vehicles/Dumper"}]}
//
// Prices: 0 = free, 1 = unlocked by reaching `finishLevel` (balls only), negative = never sold for
// coins (rare prizes and grants). Every key but "name" and "materials" / "model" is optional.
// Any problem throws engine::LoadError naming the file and the field ("balls[3].price").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class Resources;
}

namespace Kavro {

struct BallSkinRecord {
  std::string name;
  int price = 0;
  int needADSCount = 0;
  int finishLevel = 0;
  bool is_Rare = false;
  bool ifRdmQua = false;
  std::string mesh = "Sphere";
  std::vector<std::string> materials;  // one, or several of which each ball picks one
  engine::Vec3 scale{0.9f, 0.9f, 0.9f};
};

struct VehicleRecord {
  std::string name;
  int price = 0;
  int needADSCount = 0;
  bool is_Rare = false;
  float car_Reward = 1.0f;
  std::string model;  // template placed on the truck
};

class ShopCatalogue {
 public:
  static constexpr const char* kResource = "shop/catalogue.json";
  static constexpr int kVersion = 1;

  // What a shop figure may be, in the catalogue and in a shop entry's scene fields alike. A price
  // of -1 marks an item never sold for coins; a price as large as the coin cap stays buyable.
  static constexpr engine::Range<int> kPriceRange{-1, 1'000'000'000};
  static constexpr engine::Range<int> kVideoCountRange{0, 1000};
  static constexpr engine::Range<int> kLevelRange{0, 100000};
  static constexpr engine::Range<int> kOwnedCountRange{0, 1'000'000};
  static constexpr engine::Range<float> kRewardRange{0.0f, 1e6f};

  std::vector<BallSkinRecord> balls;
  std::vector<VehicleRecord> vehicles;

  // Throws engine::LoadError "<file>: <field>: <problem>".
  static ShopCatalogue Parse(const engine::Json& json, const std::string& file);
  static ShopCatalogue Load(engine::Resources& resources);

  // The catalogue of the running engine's assets, loaded on first use and kept with its
  // resources; null (after one logged error naming file and field) when it cannot be read.
  static const ShopCatalogue* Current();
};

}  // namespace Kavro
