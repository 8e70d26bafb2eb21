// Copies of every behaviour type the game registers: copying a behaviour's fields straight from
// its members (what Instantiate does) gives what the JSON round trip of those fields gives, for
// fields set away from their defaults wherever the type accepts it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/type_factory.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_builder.h"

namespace {

using engine::GameObject;
using engine::Json;
using engine::SceneBuilder;

// The source object: the behaviour on a root that has one child, so references can point at the
// root, at the child, or nowhere.
Json SourceObject(const std::string& type, const Json& fields) {
  Json component = fields;
  component["type"] = type;
  return Json{{"name", "Source"},
              {"active", false},
              {"components", Json::array({component})},
              {"children", Json::array({Json{{"name", "Child"}}})}};
}

std::unique_ptr<GameObject> TryBuild(engine::Engine& eng, const std::string& type,
                                     const Json& fields) {
  try {
    SceneBuilder builder("copy.json", SceneBuilder::RefBase::TemplateRoot, eng.types(),
                         &eng.resources());
    auto root = builder.Build(SourceObject(type, fields));
    builder.ResolveAll({root.get()});
    return root;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Values to try in place of a field's default, nearest first.
std::vector<Json> OtherValues(const Json& value) {
  std::vector<Json> out;
  if (value.is_boolean()) {
    out.push_back(!value.get<bool>());
  } else if (value.is_number_integer() || value.is_number_unsigned()) {
    const auto v = value.get<std::int64_t>();
    out = {v + 1, v - 1, 2, 1, 0};
  } else if (value.is_number_float()) {
    const double v = value.get<double>();
    out = {v + 0.375, v - 0.375, v * 0.5, 0.625, 0.25};
  } else if (value.is_string()) {
    out = {value.get<std::string>() + "x", "Music", "Default"};
  } else if (value.is_null()) {
    out = {"Child", ""};  // a reference: the child, or the root itself
  } else if (value.is_array() && !value.empty()) {
    for (const Json& e : value)
      if (!e.is_number()) return out;
    Json shifted = Json::array();
    for (const Json& e : value) shifted.push_back(e.get<double>() * 0.5 + 0.125);
    out.push_back(shifted);
  }
  return out;
}

Json WrittenFields(const engine::Component& c) {
  Json out = Json::object();
  engine::FieldIO writer(out);
  const_cast<engine::Component&>(c).Fields(writer);
  return out;
}

// The written fields of every behaviour in the tree, references as paths inside the tree.
void Describe(const Json& j, const std::unordered_map<uint64_t, std::string>& paths, Json& out) {
  if (j.is_object() && j.size() == 1 && j.contains("$id")) {
    auto it = paths.find(j["$id"].get<uint64_t>());
    out = it != paths.end() ? Json("in copy: " + it->second) : j;
    return;
  }
  if (j.is_structured()) {
    out = j.is_array() ? Json::array() : Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
      Json e;
      Describe(*it, paths, e);
      if (j.is_array())
        out.push_back(e);
      else
        out[it.key()] = e;
    }
    return;
  }
  out = j;
}

void CollectPaths(const GameObject& o, const std::string& path,
                  std::unordered_map<uint64_t, std::string>& paths) {
  paths[o.id()] = path;
  for (const auto& child : o.children()) CollectPaths(*child, path + "/" + child->name(), paths);
}

Json DescribeTree(const GameObject& root) {
  std::unordered_map<uint64_t, std::string> paths;
  CollectPaths(root, "", paths);
  Json out = Json::array();
  std::vector<const GameObject*> todo{&root};
  while (!todo.empty()) {
    const GameObject* o = todo.back();
    todo.pop_back();
    for (const auto& c : o->components()) {
      Json fields;
      Describe(WrittenFields(*c), paths, fields);
      out.push_back(Json{{"object", paths[o->id()]},
                         {"type", c->TypeName()},
                         {"enabled", c->enabled()},
                         {"fields", fields}});
    }
    for (const auto& child : o->children()) todo.push_back(child.get());
  }
  return out;
}

// The reference copy: the same objects with default behaviours, then each behaviour's fields
// written to JSON and read back into its copy.
std::unique_ptr<GameObject> JsonRoundTripCopy(engine::Engine& eng, const GameObject& source) {
  // The same tree built from the behaviours' types alone: every behaviour at its defaults.
  std::function<Json(const GameObject&)> bare = [&](const GameObject& o) {
    Json components = Json::array();
    for (const auto& c : o.components())
      components.push_back(Json{{"type", c->TypeName()}, {"enabled", c->enabled()}});
    Json children = Json::array();
    for (const auto& child : o.children()) children.push_back(bare(*child));
    return Json{{"name", o.name()},
                {"active", o.activeSelf()},
                {"components", components},
                {"children", children}};
  };
  SceneBuilder builder("copy.json", SceneBuilder::RefBase::TemplateRoot, eng.types(),
                       &eng.resources());
  auto fresh = builder.Build(bare(source));
  std::unordered_map<uint64_t, GameObject*> map;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  std::function<void(const GameObject&, GameObject&)> pair = [&](const GameObject& s,
                                                                 GameObject& d) {
    map[s.id()] = &d;
    pairs.emplace_back(&s, &d);
    for (size_t i = 0; i < s.children().size(); ++i) pair(*s.children()[i], *d.children()[i]);
  };
  pair(source, *fresh);
  for (auto& [s, d] : pairs)
    for (size_t i = 0; i < s->components().size(); ++i)
      SceneBuilder::CopyFieldsThroughJson(*s->components()[i], *d->components()[i], map);
  return fresh;
}

TEST(ComponentCopy, EveryRegisteredTypeCopiesAsItsJsonRoundTrip) {
  // Refused tries log errors of their own.
  const engine::LogLevel level = engine::Log::StderrLevel();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine eng;
  kavro_app::RegisterAllTypes(eng.types());
  for (const std::string& type : eng.types().Names()) {
    SCOPED_TRACE(type);
    auto plain = TryBuild(eng, type, Json::object());
    ASSERT_TRUE(plain) << "a default behaviour builds";
    // Each field away from its default where the type takes it. Fields start out absent, not
    // at their written defaults: a default may lie outside what reading accepts.
    const Json defaults = WrittenFields(*plain->components().front());
    Json fields = Json::object();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
      for (const Json& other : OtherValues(it.value())) {
        fields[it.key()] = other;
        if (TryBuild(eng, type, fields)) break;
        fields.erase(it.key());
      }
    }
    auto source = TryBuild(eng, type, fields);
    ASSERT_TRUE(source);

    std::vector<engine::GatheredField> gathered;
    const engine::Component& behaviour = *source->components().front();
    engine::FieldIO gather(gathered, dynamic_cast<const void*>(&behaviour), behaviour.ObjectSize());
    const_cast<engine::Component&>(behaviour).Fields(gather);
    EXPECT_EQ(gathered.size(), WrittenFields(behaviour).size())
        << "a field name is used twice: a copy would read the first value, JSON the last";

    auto typed = SceneBuilder::Clone(*source);
    auto reference = JsonRoundTripCopy(eng, *source);
    EXPECT_EQ(DescribeTree(*typed).dump(1), DescribeTree(*reference).dump(1));
  }
  engine::Log::SetStderrLevel(level);
}

}  // namespace
