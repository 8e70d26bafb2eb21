// Builds object hierarchies from scene and template JSON, and copies hierarchies (Instantiate).
//
// Object JSON:
//   { "name": "Ball", "tag": "SANDBALL", "layer": 8 | "soil", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "BALLcolor", "enabled": true, <fields> }, ... ],
//     "children": [ <object>, ... ] }
// An object with "template": "Name" starts as a copy of that template; its "components" entries
// then override the fields of the copy's behaviour of the same type (or add one), and its
// "children" are added to the copy's own.
//
// Nothing built here is live: the engine wakes it once the whole file has been read and every
// reference resolved. Every error is a LoadError naming file, object path and field. A builder
// refuses a file whose objects nest deeper than LoadLimits::kObjectDepth (the objects an included
// template sits under counted) or that builds more than LoadLimits::kObjectsPerFile objects (each
// copy of a template counted), before it builds the part that goes past the limit.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class Component;
class GameObject;
class Resources;
class TypeRegistry;

class SceneBuilder : public RefResolver {
 public:
  enum class RefBase { SceneRoots, TemplateRoot };

  // `base_depth`: how many objects the file's own roots sit under (a template included deep in
  // another file).
  SceneBuilder(std::string file, RefBase base, const TypeRegistry& types, Resources* resources,
               int base_depth = 0);

  // Builds one object (and its subtree) from JSON.
  std::unique_ptr<GameObject> Build(const Json& object_json, const std::string& parent_path = "");
  // Objects built so far, template copies counted.
  int objectsBuilt() const { return objects_built_; }

  // How many objects `root`'s hierarchy holds and how many levels deep it goes (1 for an object
  // without children); found without recursion.
  struct Extent {
    int objects = 0;
    int depth = 0;
  };
  static Extent ExtentOf(const GameObject& root);
  // Resolves every deferred reference; call once all objects of the file are built.
  void ResolveAll(const std::vector<GameObject*>& roots);

  void Defer(const std::string& path, std::function<void(GameObject*)> assign,
             const std::string& where) override;

  // A deep copy of `source`, not live; references inside the copy point into the copy. Each
  // behaviour's fields are copied as writing them to JSON and reading them back would copy them
  // (see engine/core/fields.h), without the JSON.
  static std::unique_ptr<GameObject> Clone(const GameObject& source);
  // The reference form of a behaviour's copy: its fields written to JSON and read back into
  // `copy`, references found in `map` moved to their copies.
  static void CopyFieldsThroughJson(const Component& source, Component& copy,
                                    const std::unordered_map<uint64_t, GameObject*>& map);

  static int LayerFromJson(const Json& j, const std::string& where);

 private:
  struct Pending {
    std::string path;
    std::function<void(GameObject*)> assign;
    std::string where;
  };
  static void CloneInto(const GameObject& src, GameObject& dst,
                        std::unordered_map<uint64_t, GameObject*>& map,
                        std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
  void ApplyObjectFields(GameObject& o, const Json& j, const std::string& where);
  void ApplyComponents(GameObject& o, const Json& list, const std::string& where);
  std::unique_ptr<GameObject> BuildAt(const Json& j, const std::string& parent_path, int depth);
  // Counts `n` more objects; refuses the file past the limit.
  void CountObjects(int n, const std::string& where);

  std::string file_;
  RefBase base_;
  const TypeRegistry& types_;
  Resources* resources_;
  std::vector<Pending> pending_;
  int base_depth_ = 0;
  int objects_built_ = 0;
};

}  // namespace engine
