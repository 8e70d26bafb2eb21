/*
 * Turns object JSON into trees of GameObjects and copies such trees. Build descends through
 * BuildAt, where an object starts fresh or as a Clone of a template and then takes its own fields,
 * components and children on top. References to other objects are kept as paths by Defer while
 * fields are read, so ResolveAll has to come after the last Build, when every target exists. The
 * object count runs on across all Build calls of one builder, which makes the limit one for the
 * file and not for each root.
 */
#include "engine/core/scene_builder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/load_limits.h"
#include "engine/core/resources.h"
#include "engine/core/result.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// Static, so the reference stays valid for the FieldIO that ApplyObjectFields makes over it.
const Json& EmptyObject() {
  static const Json empty = Json::object();
  return empty;
}

}  // namespace

SceneBuilder::SceneBuilder(std::string file, RefBase base, const TypeRegistry& types,
                           Resources* resources, int base_depth)
    : file_(std::move(file)),
      base_(base),
      types_(types),
      resources_(resources),
      base_depth_(base_depth) {}

// Walks the tree with its own stack of objects and levels, the root being level 1. Children that
// are no longer alive are left out with everything below them, just as CloneInto leaves them out,
// so the result is the size of the copy Clone will make. A root with two children, one of which
// has a child, gives 4 objects and depth 3.
SceneBuilder::Extent SceneBuilder::ExtentOf(const GameObject& root) {
  Extent e;
  std::vector<std::pair<const GameObject*, int>> todo{{&root, 1}};
  while (!todo.empty()) {
    const auto [o, level] = todo.back();
    todo.pop_back();
    ++e.objects;
    e.depth = std::max(e.depth, level);
    for (const auto& c : o->children_)
      if (c->alive()) todo.emplace_back(c.get(), level + 1);
  }
  return e;
}

void SceneBuilder::CountObjects(int n, const std::string& where) {
  // Subtracting keeps the sum from overflowing, and the count never passes the limit, so the
  // difference is not negative. With a limit of 100 and 95 built, 5 more pass and 6 throw, leaving
  // the count as it was.
  if (n > LoadLimits::kObjectsPerFile - objects_built_)
    throw LoadError(Error{{},
                          where,
                          {},
                          fmt::format("the file builds more than {} objects, template copies "
                                      "counted (the limit of objects per file)",
                                      LoadLimits::kObjectsPerFile),
                          fmt::format("at most {} objects", LoadLimits::kObjectsPerFile)}
                        .Text());
  objects_built_ += n;
}

int SceneBuilder::LayerFromJson(const Json& j, const std::string& where) {
  if (j.is_number_integer()) {
    int l = j.get<int>();
    if (l < 0 || l > 31) FieldIO::Fail(where, "layer numbers run from 0 to 31");
    return l;
  }
  if (j.is_string()) {
    int l = Layers::NameToLayer(j.get<std::string>());
    if (l < 0) FieldIO::Fail(where, "unknown layer name '" + j.get<std::string>() + "'");
    return l;
  }
  // There is no return after this call: the function relies on Fail not coming back.
  FieldIO::Fail(where, "expected a layer number or name");
}

// Touches only what the JSON mentions, so a template copy keeps its other values and a fresh
// object its defaults. Position, rotation and scale are relative to the parent.
void SceneBuilder::ApplyObjectFields(GameObject& o, const Json& j, const std::string& where) {
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string()) FieldIO::Fail(where + ".tag", "expected a string");
    o.tag_ = it->get<std::string>();
  }
  if (auto it = j.find("layer"); it != j.end()) o.layer_ = LayerFromJson(*it, where + ".layer");
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) FieldIO::Fail(where + ".active", "expected true or false");
    o.active_self_ = it->get<bool>();
  }
  // The Vec3 codec takes a FieldIO, but the values come from the JSON passed beside it, so this
  // one has an empty object and no resolver.
  FieldIO dummy(EmptyObject(), where, nullptr);
  if (auto it = j.find("position"); it != j.end()) {
    Vec3 p;
    Codec<Vec3>::Read(*it, p, dummy, where + ".position");
    detail::CheckRange(p, kWorldSpan, where + ".position");
    o.transform_.SetLocalPosition(p);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    Vec3 e;
    Codec<Vec3>::Read(*it, e, dummy, where + ".rotation");
    // A thousand full turns either way.
    detail::CheckRange(e, Range{-360000.0f, 360000.0f}, where + ".rotation");
    o.transform_.SetLocalEulerAngles(e);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    Vec3 s;
    Codec<Vec3>::Read(*it, s, dummy, where + ".scale");
    detail::CheckRange(s, kWorldSpan, where + ".scale");
    o.transform_.SetLocalScale(s);
  }
}

void SceneBuilder::ApplyComponents(GameObject& o, const Json& list, const std::string& where) {
  if (!list.is_array()) FieldIO::Fail(where + ".components", "expected a list of behaviours");
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    std::string at = where + ".components[" + std::to_string(i) + "]";
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      FieldIO::Fail(at, "expected an object with a \"type\" name");
    const std::string type = cj["type"].get<std::string>();
    // A template copy already has the behaviour: the entry overrides its fields.
    Component* target = nullptr;
    // The search also sees behaviours added by earlier entries of this list, so a second entry of
    // the same type overrides the first instead of adding another behaviour.
    for (auto& c : o.components_)
      if (type == c->TypeName()) {
        target = c.get();
        break;
      }
    if (!target) {
      auto made = types_.Create(type);
      if (!made) FieldIO::Fail(at + ".type", "unknown behaviour type '" + type + "'");
      // The owner is set before Fields runs, so a behaviour already belongs to its object while it
      // is being read.
      made->object_ = &o;
      target = made.get();
      o.components_.push_back(std::move(made));
    }
    if (auto it = cj.find("enabled"); it != cj.end()) {
      if (!it->is_boolean()) FieldIO::Fail(at + ".enabled", "expected true or false");
      target->enabled_ = it->get<bool>();
    }
    // Passing this builder as the resolver is what lets reference fields reach Defer.
    FieldIO io(cj, where + ": " + type, this);
    target->Fields(io);
  }
}

std::unique_ptr<GameObject> SceneBuilder::Build(const Json& j, const std::string& parent_path) {
  return BuildAt(j, parent_path, base_depth_);
}

// `depth` is the number of objects above this one, so a root in a file of its own has depth 0. The
// limits are tested before the object is made, which also bounds the recursion.
std::unique_ptr<GameObject> SceneBuilder::BuildAt(const Json& j, const std::string& parent_path,
                                                  int depth) {
  const std::string loc = file_ + ": " + (parent_path.empty() ? "" : parent_path + "/");
  if (!j.is_object()) FieldIO::Fail(loc + "?", "expected an object");
  std::string name = "GameObject";
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) FieldIO::Fail(loc + "?.name", "expected a string");
    name = it->get<std::string>();
  }
  const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
  const std::string where = file_ + ": " + path;
  const auto too_deep = [&] {
    return LoadError(
        Error{{},
              where,
              "children",
              fmt::format("objects nested more than {} deep, counting the objects a template is "
                          "included under (the limit of nesting)",
                          LoadLimits::kObjectDepth),
              fmt::format("at most {} levels of objects", LoadLimits::kObjectDepth)}
            .Text());
  };
  if (depth >= LoadLimits::kObjectDepth) throw too_deep();

  std::unique_ptr<GameObject> o;
  if (auto it = j.find("template"); it != j.end()) {
    if (!it->is_string()) FieldIO::Fail(where + ".template", "expected a template name");
    const std::string tname = it->get<std::string>();
    // The depth goes along so that a template read now counts its own nesting from here.
    const GameObject* proto = resources_ ? resources_->LoadTemplateOrThrow(tname, depth) : nullptr;
    if (!proto) FieldIO::Fail(where + ".template", "no template named '" + tname + "'");
    // The size of the copy is known before it is made: a file that fans out (each template
    // including the next twice) stops here, not after building what it asks for.
    const Extent extent = ExtentOf(*proto);
    // The copy's deepest object lies at level depth + extent.depth: with a limit of 10 and depth
    // 7, a template of 3 levels fits and one of 4 does not. The test is needed even after the
    // load, because a kept template may first have been read at a shallower place.
    if (depth + extent.depth > LoadLimits::kObjectDepth) throw too_deep();
    CountObjects(extent.objects, where);
    o = Clone(*proto);
    // The "GameObject" default is for fresh objects; a copy given no name keeps its template's.
    if (j.contains("name")) o->name_ = name;
  } else {
    CountObjects(1, where);
    o.reset(new GameObject(name));
  }
  ApplyObjectFields(*o, j, where);
  if (auto it = j.find("components"); it != j.end()) ApplyComponents(*o, *it, where);
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) FieldIO::Fail(where + ".children", "expected a list of objects");
    for (auto& cj : *it) {
      auto child = BuildAt(cj, path, depth + 1);
      child->parent_ = o.get();
      o->children_.push_back(std::move(child));
    }
  }
  std::vector<GameObject*> on, off;
  // Each child ran this before it had a parent, so it runs again here with the subtree attached.
  // The two lists are dropped because nothing is live yet.
  o->UpdateHierarchyActivation(on, off);
  return o;
}

// Only stores the request, as the target may come later in the file; `where` is kept so a failed
// lookup can still name the field.
void SceneBuilder::Defer(const std::string& path, std::function<void(GameObject*)> assign,
                         const std::string& where) {
  pending_.push_back({path, std::move(assign), where});
}

// A "template:" path yields the template itself, other paths an object of this file: below the
// first root for a template, below the root named by the first part for a scene. An `assign` must
// not call Defer, which would grow the list being walked.
void SceneBuilder::ResolveAll(const std::vector<GameObject*>& roots) {
  for (auto& p : pending_) {
    GameObject* found = nullptr;
    const std::string prefix = "template:";
    // Searching back from position 0 can match only at the start, so this is a starts-with test.
    if (p.path.rfind(prefix, 0) == 0) {
      const std::string tname = p.path.substr(prefix.size());
      const GameObject* proto = resources_ ? resources_->LoadTemplateOrThrow(tname) : nullptr;
      if (!proto) FieldIO::Fail(p.where, "no template named '" + tname + "'");
      found = const_cast<GameObject*>(proto);
    } else if (base_ == RefBase::TemplateRoot) {
      if (!roots.empty()) {
        Transform* t = roots.front()->transform().Find(p.path);
        found = t ? &t->gameObject() : nullptr;
      }
    } else {
      std::string_view rest = p.path;
      if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
      // "/World/Ball/Skin" splits into first "World" and tail "Ball/Skin"; without a slash the
      // whole path is the root's name and the tail is empty.
      size_t slash = rest.find('/');
      std::string_view first = rest.substr(0, slash);
      std::string_view tail = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
      for (GameObject* r : roots) {
        // Roots may share a name, so the search goes on until one of them has the rest of the
        // path.
        if (r->name() != first) continue;
        if (Transform* t = r->transform().Find(tail)) {
          found = &t->gameObject();
          break;
        }
      }
    }
    if (!found) FieldIO::Fail(p.where, "no object at path '" + p.path + "'");
    p.assign(found);
  }
  pending_.clear();
}

// CloneInto first makes all the objects and fills `map` from source ids to copies; the behaviours
// follow, then their fields. The caller owns the result, which has no parent.
std::unique_ptr<GameObject> SceneBuilder::Clone(const GameObject& source) {
  std::unique_ptr<GameObject> root(new GameObject(source.name_));
  std::unordered_map<uint64_t, GameObject*> map;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  CloneInto(source, *root, map, pairs);
  // Behaviours are copied in two passes: every copy exists before any field is read, so a
  // reference to a behaviour elsewhere in the copy finds its copy.
  std::vector<std::pair<const Component*, Component*>> copies;
  for (auto& [src, dst] : pairs) {
    for (auto& sc : src->components_) {
      if (!sc->alive()) continue;
      auto copy = sc->NewInstance();
      copy->object_ = dst;
      copy->type_name_ = sc->type_name_;
      copy->enabled_ = sc->enabled_;
      copies.emplace_back(sc.get(), copy.get());
      dst->components_.push_back(std::move(copy));
    }
  }
  std::vector<GatheredField> gathered;
  gathered.reserve(32);  // more fields than most behaviours have: no regrowing on the way
  for (auto& [sc, copy] : copies) {
    // A LoadError here does not end the copy: the behaviour is done again through JSON, and only
    // an error from that leaves Clone.
    try {
      gathered.clear();
      // The cast to void gives the start of the whole behaviour, whatever its class, to go with
      // its full size.
      FieldIO gather(gathered, dynamic_cast<const void*>(sc), sc->ObjectSize());
      // Fields is not const because the same method serves reading and writing; this pass gathers
      // from the source.
      const_cast<Component*>(sc)->Fields(gather);
      FieldIO copier(gathered, &copy->object_->name_, sc->TypeName(), &map);
      copy->Fields(copier);
    } catch (const LoadError&) {
      // A value its JSON form would refuse: the JSON round trip again, for its exact message.
      CopyFieldsThroughJson(*sc, *copy, map);
    }
  }
  std::vector<GameObject*> on, off;
  root->UpdateHierarchyActivation(on, off);
  return root;
}

// The copy needs its object_ set beforehand, since the object's name goes into the reader's error
// location.
void SceneBuilder::CopyFieldsThroughJson(const Component& source, Component& copy,
                                         const std::unordered_map<uint64_t, GameObject*>& map) {
  Json fields = Json::object();
  FieldIO writer(fields);
  const_cast<Component&>(source).Fields(writer);
  FieldIO reader(fields, copy.object_->name_ + ": " + source.TypeName(), nullptr, &map);
  copy.Fields(reader);
}

// Copies an object's own values and then its living children, listing each parent in `pairs`
// before its children. Behaviours are left to Clone, which needs the finished map.
void SceneBuilder::CloneInto(const GameObject& src, GameObject& dst,
                             std::unordered_map<uint64_t, GameObject*>& map,
                             std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  dst.name_ = src.name_;
  dst.tag_ = src.tag_;
  dst.layer_ = src.layer_;
  dst.active_self_ = src.active_self_;
  dst.transform_.local_position_ = src.transform_.local_position_;
  dst.transform_.local_rotation_ = src.transform_.local_rotation_;
  dst.transform_.local_scale_ = src.transform_.local_scale_;
  map[src.id()] = &dst;
  pairs.emplace_back(&src, &dst);
  for (auto& c : src.children_) {
    if (!c->alive()) continue;
    std::unique_ptr<GameObject> child(new GameObject(c->name_));
    child->parent_ = &dst;
    // Taken before the move, which leaves `child` null.
    GameObject* raw = child.get();
    dst.children_.push_back(std::move(child));
    CloneInto(*c, *raw, map, pairs);
  }
}

}  // namespace engine
