// The type factory: scene files name behaviours by data name, the factory makes the role-named
// class, and every way a behaviour comes to be (made by name, added in code, copied from a
// template) answers with the data name the files use.
#include "app/type_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/type_registry.h"
#include "modes/sand_ball/ball_bag.h"
#include "modes/sand_ball/camera_follow.h"
#include "modes/sand_ball/gate.h"
#include "modes/sand_ball/portal.h"
#include "modes/sand_ball/sand_ball.h"
#include "modes/sand_ball/sand_bomb.h"
#include "modes/sand_ball/truck.h"
#include "screens/play_hud.h"

namespace {

namespace fs = std::filesystem;

// The typeid comparison looks at the object's real class, so a class derived from T does not pass.
// A null from Create gives false before anything is dereferenced. The last check makes the object
// answer with the very name it was asked for.
template <class T>
bool Makes(const engine::TypeRegistry& types, const std::string& data_name) {
  auto made = types.Create(data_name);
  return made && typeid(*made) == typeid(T) && made->TypeName() == data_name;
}

TEST(TypeFactory, DataNamesMakeTheirRoleClasses) {
  // A registry of its own is enough here, since making a behaviour by name needs no engine or
  // scene.
  engine::TypeRegistry types;
  kavro_app::RegisterAllTypes(types);
  EXPECT_TRUE(Makes<Kavro::Truck>(types, "TRUCk"));
  EXPECT_TRUE(Makes<Kavro::SandBall>(types, "BALLcolor"));
  EXPECT_TRUE(Makes<Kavro::Gate>(types, "gaTES"));
  EXPECT_TRUE(Makes<Kavro::Portal>(types, "PORTS"));
  EXPECT_TRUE(Makes<Kavro::BallBag>(types, "largeball"));
  EXPECT_TRUE(Makes<Kavro::SandBomb>(types, "BOMB"));
  EXPECT_TRUE(Makes<Kavro::CameraFollow>(types, "MYCAMFOLLOW"));
  EXPECT_TRUE(Makes<Kavro::PlayHud>(types, "UIMANager"));
  // The class names are no data names.
  EXPECT_FALSE(types.Has("Truck"));
  EXPECT_FALSE(types.Has("PlayHud"));
}

TEST(TypeFactory, BehavioursAddedInCodeOrCopiedKeepTheirDataName) {
  engine::Engine eng;
  kavro_app::RegisterAllTypes(eng.types());
  engine::GameObject* holder = eng.CreateObject("Holder");
  holder->SetActive(false);
  // No name is passed in, so the data name must be found from the class, through the registration
  // made above. The copy further down must answer the same way.
  auto* truck = holder->AddComponent<Kavro::Truck>();
  EXPECT_STREQ(truck->TypeName(), "TRUCk");
  engine::GameObject* copy = eng.Instantiate(*holder);
  auto* copied = copy->GetComponent<Kavro::Truck>();
  ASSERT_NE(copied, nullptr);
  EXPECT_STREQ(copied->TypeName(), "TRUCk");
}

TEST(TypeFactory, AStandInTakesOverADataName) {
  engine::TypeRegistry types;
  kavro_app::RegisterAllTypes(types);
  // Registering a taken name replaces its class. CameraFollow was already known as MYCAMFOLLOW,
  // and NameOf now gives the later name.
  types.Register<Kavro::CameraFollow>("TRUCk");
  EXPECT_TRUE(Makes<Kavro::CameraFollow>(types, "TRUCk"));
  EXPECT_STREQ(types.NameOf<Kavro::CameraFollow>(), "TRUCk");
}

// Collects the "type" of every behaviour in a scene or template file.
void CollectTypes(const engine::Json& j, std::set<std::string>& out) {
  // A type counts only inside a "components" array: {"components": [{"type": "TRUCk"}]} adds
  // TRUCk, while a "type" key elsewhere is passed over.
  if (j.is_object()) {
    if (j.contains("components") && j["components"].is_array())
      for (const auto& c : j["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string())
          out.insert(c["type"].get<std::string>());
    // Going down into every value, the components included, reaches objects nested at any depth.
    // Plain values match neither branch and end the recursion.
    for (const auto& [key, value] : j.items()) CollectTypes(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectTypes(value, out);
  }
}

TEST(TypeFactory, EveryTypeTheShippedFilesNameIsRegistered) {
  engine::Engine eng;  // registers the engine's own template mount
  engine::TypeRegistry& types = eng.types();
  kavro_app::RegisterAllTypes(types);
  const fs::path assets = eng.assetsPath();
  int files = 0;
  for (const char* folder : {"scenes", "templates"}) {
    // The iterator throws on a missing folder, so this check comes first and names the path.
    ASSERT_TRUE(fs::is_directory(assets / folder)) << assets / folder;
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::set<std::string> named;
      // Each file fills its own set, so a name used many times is checked once per file and a
      // failure points to the file.
      CollectTypes(engine::Json::parse(in, nullptr, false), named);
      for (const auto& type : named)
        EXPECT_TRUE(types.Has(type)) << entry.path() << " names unknown type " << type;
      ++files;
    }
  }
  // Without this floor, folders holding no JSON files would pass with nothing checked.
  EXPECT_GT(files, 30);
}

}  // namespace
