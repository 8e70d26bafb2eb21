/*
 * Sets up the four modes of a field pass and does the parts that do not depend on a field's type.
 * Each constructor fixes the mode and fills only the pointers that mode uses, so gathered_ is null
 * outside a copy and in_ outside a read. The codecs call back here for object references and for
 * runs of floats. A refused value ends in Fail, which throws a LoadError that begins with the
 * place.
 */
#include "engine/core/fields.h"

#include "engine/core/game_object.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace engine {

FieldIO::FieldIO(const Json& in, std::string where, RefResolver* resolver,
                 const std::unordered_map<uint64_t, GameObject*>* clone_map)
    : mode_(Mode::Read),
      in_(&in),
      where_(std::move(where)),
      resolver_(resolver),
      clone_map_(clone_map) {
  if (!in.is_object()) Fail(where_, "expected an object of fields");
}

FieldIO::FieldIO(Json& out) : mode_(Mode::Write), out_(&out) {
  // Fields are stored by key, so anything but an object is replaced by an empty one; an existing
  // object keeps its other keys.
  if (!out_->is_object()) *out_ = Json::object();
}

// The bounds are kept as integers so that Gather can test whether a value's address lies inside
// the source object.
FieldIO::FieldIO(std::vector<GatheredField>& out, const void* begin, std::size_t size)
    : mode_(Mode::Gather),
      gather_out_(&out),
      gather_begin_(reinterpret_cast<std::uintptr_t>(begin)),
      gather_end_(reinterpret_cast<std::uintptr_t>(begin) + size) {}

FieldIO::FieldIO(const std::vector<GatheredField>& gathered, const std::string* object_name,
                 const char* type_name, const std::unordered_map<uint64_t, GameObject*>* clone_map)
    : mode_(Mode::Copy),
      clone_map_(clone_map),
      gathered_(&gathered),
      where_object_(object_name),
      where_type_(type_name) {}

const std::string& FieldIO::where() const {
  // Built on first request, so a copy that never needs the place builds no string.
  if (where_.empty() && mode_ == Mode::Copy && where_object_)
    where_ = *where_object_ + ": " + (where_type_ ? where_type_ : "?");
  return where_;
}

// The search starts after the last hit and wraps round, so fields asked for in gathered order
// match at the first try. With 3 fields and cursor_ at 2, it tries 2, 0, 1.
const GatheredField* FieldIO::FindGathered(const char* name) {
  const auto& fields = *gathered_;
  const std::size_t n = fields.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = cursor_ + k;
    if (i >= n) i -= n;
    // Equal pointers settle the match without comparing text; equal names at different addresses
    // still need strcmp.
    if (fields[i].name == name || std::strcmp(fields[i].name, name) == 0) {
      cursor_ = i + 1;
      return &fields[i];
    }
  }
  return nullptr;
}

GameObject* FieldIO::CopiedRefTarget(const GameObject* target) const {
  const uint64_t id = target->id();
  if (clone_map_) {
    auto it = clone_map_->find(id);
    if (it != clone_map_->end()) return it->second;
  }
  return dynamic_cast<GameObject*>(Object::FindById(id));
}

void FieldIO::Fail(const std::string& where, const std::string& what) {
  throw LoadError(where + ": " + what);
}

Json FieldIO::WriteObjectRef(const GameObject* target) {
  if (!target) return nullptr;
  return Json{{"$id", target->id()}};
}

void FieldIO::ReadObjectRef(const Json& j, const std::string& where,
                            std::function<void(GameObject*)> assign) {
  if (j.is_object() && j.contains("$id")) {
    // A clone: inside the copied hierarchy the reference moves to the copy, outside it stays.
    uint64_t id = j["$id"].get<uint64_t>();
    if (clone_map_) {
      auto it = clone_map_->find(id);
      if (it != clone_map_->end()) {
        assign(it->second);
        return;
      }
    }
    // An id that finds no object is no error: assign is not called and the reference stays as the
    // caller left it.
    if (auto* o = dynamic_cast<GameObject*>(Object::FindById(id))) assign(o);
    return;
  }
  if (!j.is_string()) Fail(where, "expected an object path (a string) or null");
  if (!resolver_) Fail(where, "references cannot be resolved here");
  // The assignment may run after this returns, so whatever assign captures by reference must stay
  // in place until then.
  resolver_->Defer(j.get<std::string>(), std::move(assign), where);
}

namespace detail {

std::string NumberText(double value) {
  return fmt::format("{}", value);
}

void FailRange(const std::string& where, double value, double min, double max) {
  FieldIO::Fail(where, fmt::format("{} is outside the range {} to {}", value, min, max));
}

void ReadFloats(const Json& j, float* out, int n, const std::string& where) {
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != n)
      FieldIO::Fail(
          where, "expected " + std::to_string(n) + " numbers, found " + std::to_string(j.size()));
    for (int i = 0; i < n; ++i) {
      out[i] = NumberAs<float>(j[i], where + "[" + std::to_string(i) + "]");
    }
    return;
  }
  if (j.is_object()) {
    static const char* kNames[2][4] = {{"x", "y", "z", "w"}, {"r", "g", "b", "a"}};
    const auto& names = kNames[j.contains("r") ? 1 : 0];
    for (int i = 0; i < n; ++i) {
      auto it = j.find(names[i]);
      // A component missing from the object form keeps the value it had in out.
      if (it == j.end()) continue;
      out[i] = NumberAs<float>(*it, where + "." + names[i]);
    }
    return;
  }
  FieldIO::Fail(where, "expected a list of " + std::to_string(n) + " numbers");
}

void CopyFloats(const float* from, float* to, int n, FieldIO& io) {
  // All values are checked before the first is written, so a refused copy leaves the target
  // unchanged.
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(from[i])) FieldIO::Fail(io.where(), "the number is too large");
  for (int i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace detail
}  // namespace engine
