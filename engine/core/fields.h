// FieldIO: one description of a behaviour's scene-set fields, used to read them from scene and
// template JSON and to copy them when an object is instantiated.
//
// A copy runs the description twice: over the source, gathering where each value lives, then
// over the copy, assigning each value straight from the source's member (Codec<T>::Copy). It
// gives what writing the source to JSON and reading the copy back would give, references into
// the copied hierarchy moved to their copies; a value that is not a member of the source (a
// local the description builds) or has no Copy in its codec goes through its JSON form.
//
// A behaviour lists its fields once:
//   void Fields(FieldIO& io) override { io("Rowno", cellsAlongX)("MYBALL", startGroup); }
// Values: bool, integers, floats, strings, enums (as integers), Vec2/Vec3/Color (arrays),
// std::vector of any of these, records that have `void Fields(FieldIO&)`, and references
// (Ref<GameObject>, Ref<SomeBehaviour>). A reference is written in a file as an object path: in a
// scene from the scene's root objects ("GameLevel/Balls"), in a template from the template's root
// ("" is the root itself, "bevel" a child); "template:Name" names a template resource. A field
// missing from the JSON keeps its default.
//
// Numbers are always checked against their C++ type (an int field refuses 3.5, 1e20 and
// -2147483649; a float field refuses what a float cannot hold). A field whose sensible values are
// fewer says so beside the field, and a value outside is a load error naming file, object, field:
//   io("Rowno", cellsAlongX, Range{1, 200})("radius", radius, Range{0.0f, 50.0f});
// For a list or a vector the range applies to every element or component.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Component;

using Json = nlohmann::json;

// Any failure to load a scene, template or data file; the message names file, object and field.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where references read from a file are resolved, once every object of the file exists.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // `assign` receives the object at `path` (never null; unresolved paths are load errors).
  virtual void Defer(const std::string& path, std::function<void(GameObject*)> assign,
                     const std::string& where) = 0;
};

// The closed range [min, max] a numeric field's values must lie in.
template <class T>
struct Range {
  T min;
  T max;
};
template <class T>
Range(T, T) -> Range<T>;

// Lengths and coordinates in world units that data may set: far beyond any level (a few hundred
// units across), near enough that the physics and the renderer keep their precision.
inline constexpr Range<float> kWorldSpan{-100000.0f, 100000.0f};
inline constexpr Range<float> kWorldLength{0.0f, 100000.0f};

class FieldIO;

// One field of a copy's source, as gathered: the source's own member when its codec copies it
// directly, else its JSON form.
struct GatheredField {
  const char* name;
  const void* value;           // the member, or null when `json` holds the value
  const void* type;            // the member's type (kFieldTypeTag<T>)
  Json (*write)(const void*);  // the member's JSON form, for a copy that reads another type
  Json json;
};

template <class T>
inline constexpr char kFieldTypeTag = 0;

template <class T, class = void>
struct Codec;

// A value type whose codec can copy a value without going through JSON.
template <class T>
concept CopiesDirectly = requires(const T& from, T& to, FieldIO& io) {
  Codec<T>::Copy(from, to, io);
};

class FieldIO {
 public:
  // Gather and Copy are the two passes of a copy (see the top of this file).
  enum class Mode { Read, Write, Gather, Copy };

  // Reading from `in` (a JSON object); refs go to `resolver`, or through `clone_map` when the
  // values were written by a Write pass of a clone.
  FieldIO(const Json& in, std::string where, RefResolver* resolver,
          const std::unordered_map<uint64_t, GameObject*>* clone_map = nullptr);
  // Writing into `out`; refs are written as object ids for a clone.
  explicit FieldIO(Json& out);
  // Gathering the fields of a copy's source, an object that occupies [begin, begin + size).
  FieldIO(std::vector<GatheredField>& out, const void* begin, std::size_t size);
  // Copying `gathered` into the copy; references found in `clone_map` move to their copies.
  // The copy is named "<object_name>: <type_name>" in errors.
  FieldIO(const std::vector<GatheredField>& gathered, const std::string* object_name,
          const char* type_name, const std::unordered_map<uint64_t, GameObject*>* clone_map);

  Mode mode() const { return mode_; }
  // True while values are being set on the behaviour: from JSON, or by a copy.
  bool reading() const { return mode_ == Mode::Read || mode_ == Mode::Copy; }
  const std::string& where() const;

  template <class T>
  FieldIO& operator()(const char* name, T& value);
  template <class T, class R>
  FieldIO& operator()(const char* name, T& value, Range<R> range);

  // A reader for a nested record, sharing this reader's resolver.
  FieldIO Nested(const Json& j, const std::string& where) const {
    return FieldIO(j, where, resolver_, clone_map_);
  }

  // Used by the value codecs below.
  void ReadObjectRef(const Json& j, const std::string& where,
                     std::function<void(GameObject*)> assign);
  static Json WriteObjectRef(const GameObject* target);
  [[noreturn]] static void Fail(const std::string& where, const std::string& what);
  // For a copy: the object a reference to `target` points to in the copy, as a read of
  // WriteObjectRef(target) would find it (null when it finds none).
  GameObject* CopiedRefTarget(const GameObject* target) const;
  // For a copy: runs a record's field list over `from`, then over `to`.
  template <class T>
  void CopyRecord(const T& from, T& to) const;

 private:
  template <class T>
  void Gather(const char* name, const T& value);
  // False when the source has no field `name` (the copy keeps its default, as a read would).
  template <class T>
  bool CopyField(const char* name, T& value);
  const GatheredField* FindGathered(const char* name);

  Mode mode_;
  const Json* in_ = nullptr;
  Json* out_ = nullptr;
  mutable std::string where_;  // built when first asked for in a copy
  RefResolver* resolver_ = nullptr;
  const std::unordered_map<uint64_t, GameObject*>* clone_map_ = nullptr;
  std::vector<GatheredField>* gather_out_ = nullptr;
  std::uintptr_t gather_begin_ = 0, gather_end_ = 0;
  const std::vector<GatheredField>* gathered_ = nullptr;
  std::size_t cursor_ = 0;  // where the next field is looked for first: fields come in order
  const std::string* where_object_ = nullptr;
  const char* where_type_ = nullptr;
};

namespace detail {
GameObject* ObjectOf(Component* c);
Component* FindComponent(GameObject* o, const std::function<Component*(Component*)>& cast);
std::string ObjectPath(const GameObject* o);
}  // namespace detail

// Codec<T>: how one value type is read and written, and (Copy) copied from one behaviour to its
// copy. A Copy fails (FieldIO::Fail) where reading the value's JSON form would fail.

template <class T>
concept HasFields = requires(T t, FieldIO& io) {
  t.Fields(io);
};

namespace detail {
std::string NumberText(double value);

// The JSON number as a T, refusing what T cannot hold (a fraction for an integer, a magnitude
// beyond the type) instead of converting it with undefined or wrapped results.
template <class T>
T NumberAs(const Json& j, const std::string& where) {
  if (!j.is_number())
    FieldIO::Fail(where, "expected a number, found " + std::string(j.type_name()));
  if constexpr (std::is_floating_point_v<T>) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      FieldIO::Fail(where, "the number " + NumberText(d) + " is too large");
    return static_cast<T>(d);
  } else {
    using Lim = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(Lim::max()))
        FieldIO::Fail(where, "the number " + std::to_string(u) + " is too large");
      return static_cast<T>(u);
    }
    if (j.is_number_integer()) {
      const auto i = j.get<std::int64_t>();
      if (i < static_cast<std::int64_t>(Lim::min()) ||
          (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Lim::max())))
        FieldIO::Fail(where, "the number " + std::to_string(i) + " is out of range");
      return static_cast<T>(i);
    }
    const double d = j.get<double>();
    if (d != std::floor(d)) FieldIO::Fail(where, "expected a whole number, found " + NumberText(d));
    if (!(d >= static_cast<double>(Lim::min()) && d <= static_cast<double>(Lim::max())))
      FieldIO::Fail(where, "the number " + NumberText(d) + " is out of range");
    return static_cast<T>(d);
  }
}
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, FieldIO&, const std::string& where) {
    v = detail::NumberAs<T>(j, where);
  }
  static Json Write(const T& v) { return v; }
  static void Copy(const T& from, T& to, FieldIO& io) requires(!std::is_same_v<T, long double>) {
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(from)) FieldIO::Fail(io.where(), "the number is too large");
    to = from;
  }
};

template <>
struct Codec<bool> {
  static void Read(const Json& j, bool& v, FieldIO&, const std::string& where) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = detail::NumberAs<std::int64_t>(j, where) != 0;
    else
      FieldIO::Fail(where, "expected a boolean, found " + std::string(j.type_name()));
  }
  static Json Write(const bool& v) { return v; }
  static void Copy(const bool& from, bool& to, FieldIO&) { to = from; }
};

template <>
struct Codec<std::string> {
  static void Read(const Json& j, std::string& v, FieldIO&, const std::string& where) {
    if (!j.is_string())
      FieldIO::Fail(where, "expected a string, found " + std::string(j.type_name()));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
  static void Copy(const std::string& from, std::string& to, FieldIO&) { to = from; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& v, FieldIO&, const std::string& where) {
    if (!j.is_number_integer()) FieldIO::Fail(where, "expected an enumeration number");
    v = static_cast<T>(detail::NumberAs<int>(j, where));
  }
  static Json Write(const T& v) { return static_cast<int>(v); }
  static void Copy(const T& from, T& to, FieldIO&) { to = static_cast<T>(static_cast<int>(from)); }
};

namespace detail {
void ReadFloats(const Json& j, float* out, int n, const std::string& where);
// A copy of n floats, refusing what their JSON form could not be read back as.
void CopyFloats(const float* from, float* to, int n, FieldIO& io);
}  // namespace detail

template <>
struct Codec<Vec2> {
  static void Read(const Json& j, Vec2& v, FieldIO&, const std::string& w) {
    detail::ReadFloats(j, &v.x, 2, w);
  }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
  static void Copy(const Vec2& from, Vec2& to, FieldIO& io) {
    detail::CopyFloats(&from.x, &to.x, 2, io);
  }
};
template <>
struct Codec<Vec3> {
  static void Read(const Json& j, Vec3& v, FieldIO&, const std::string& w) {
    detail::ReadFloats(j, &v.x, 3, w);
  }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static void Copy(const Vec3& from, Vec3& to, FieldIO& io) {
    detail::CopyFloats(&from.x, &to.x, 3, io);
  }
};
template <>
struct Codec<Color> {
  static void Read(const Json& j, Color& v, FieldIO&, const std::string& w) {
    if (j.is_array() && j.size() == 3) {
      detail::ReadFloats(j, &v.r, 3, w);
      v.a = 1;
    } else {
      detail::ReadFloats(j, &v.r, 4, w);
    }
  }
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void Copy(const Color& from, Color& to, FieldIO& io) {
    detail::CopyFloats(&from.r, &to.r, 4, io);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, FieldIO& io, const std::string& where) {
    if (!j.is_array()) FieldIO::Fail(where, "expected a list, found " + std::string(j.type_name()));
    // Sized first: deferred references keep pointers to the elements.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      Codec<T>::Read(j[i], v[i], io, where + "[" + std::to_string(i) + "]");
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<T>::Write(e));
    return a;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to,
                   FieldIO& io) requires CopiesDirectly<T> {
    // Sized first, as a read does: references resolved into the elements keep their addresses.
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) Codec<T>::Copy(from[i], to[i], io);
  }
};

template <class T>
struct Codec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>> {
  static void Read(const Json& j, T& v, FieldIO& io, const std::string& where);
  static Json Write(const T& v) {
    Json out = Json::object();
    FieldIO w(out);
    const_cast<T&>(v).Fields(w);
    return out;
  }
  static void Copy(const T& from, T& to, FieldIO& io) { io.CopyRecord(from, to); }
};

template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, FieldIO& io, const std::string& where) {
    v.reset();
    if (j.is_null()) return;
    io.ReadObjectRef(j, where, [&v, where](GameObject* o) {
      if constexpr (std::is_same_v<T, GameObject>) {
        v = o;
      } else {
        Component* c = detail::FindComponent(
            o, [](Component* x) -> Component* { return dynamic_cast<T*>(x); });
        if (!c)
          FieldIO::Fail(where, "object '" + detail::ObjectPath(o) +
                                   "' has no behaviour of the "
                                   "referenced type");
        v = static_cast<T*>(dynamic_cast<T*>(c));
      }
    });
  }
  static Json Write(const Ref<T>& v) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return FieldIO::WriteObjectRef(v.get());
    } else {
      return FieldIO::WriteObjectRef(v ? detail::ObjectOf(v.get()) : nullptr);
    }
  }
  // As a read of the written id: the object's copy, or the object itself outside the copy; a
  // behaviour reference takes the first behaviour of its type on that object.
  static void Copy(const Ref<T>& from, Ref<T>& to, FieldIO& io) {
    to.reset();
    const GameObject* target = nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      target = from.get();
    else
      target = from ? detail::ObjectOf(from.get()) : nullptr;
    if (!target) return;
    GameObject* o = io.CopiedRefTarget(target);
    if (!o) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      to = o;
    } else {
      Component* c =
          detail::FindComponent(o, [](Component* x) -> Component* { return dynamic_cast<T*>(x); });
      if (!c) FieldIO::Fail(io.where(), "the referenced object has no behaviour of its type");
      to = static_cast<T*>(dynamic_cast<T*>(c));
    }
  }
};

template <class T>
FieldIO& FieldIO::operator()(const char* name, T& value) {
  switch (mode_) {
    case Mode::Write:
      (*out_)[name] = Codec<T>::Write(value);
      return *this;
    case Mode::Gather:
      Gather(name, value);
      return *this;
    case Mode::Copy:
      CopyField(name, value);
      return *this;
    case Mode::Read:
      break;
  }
  auto it = in_->find(name);
  if (it == in_->end()) return *this;
  Codec<T>::Read(*it, value, *this, where_ + "." + name);
  return *this;
}

namespace detail {

[[noreturn]] void FailRange(const std::string& where, double value, double min, double max);

template <class T, class R>
void CheckRange(const T& value, const Range<R>& range, const std::string& where) {
  if constexpr (std::is_arithmetic_v<T>) {
    if (value < range.min || value > range.max)
      FailRange(where, static_cast<double>(value), static_cast<double>(range.min),
                static_cast<double>(range.max));
  } else if constexpr (std::is_same_v<T, Vec2>) {
    CheckRange(value.x, range, where + ".x");
    CheckRange(value.y, range, where + ".y");
  } else if constexpr (std::is_same_v<T, Vec3>) {
    CheckRange(value.x, range, where + ".x");
    CheckRange(value.y, range, where + ".y");
    CheckRange(value.z, range, where + ".z");
  } else {
    for (size_t i = 0; i < value.size(); ++i)
      CheckRange(value[i], range, where + "[" + std::to_string(i) + "]");
  }
}

// CheckRange without building the names of the places it would report.
template <class T, class R>
bool InRange(const T& value, const Range<R>& range) {
  if constexpr (std::is_arithmetic_v<T>) {
    return !(value < range.min || value > range.max);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return InRange(value.x, range) && InRange(value.y, range);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return InRange(value.x, range) && InRange(value.y, range) && InRange(value.z, range);
  } else {
    for (const auto& e : value)
      if (!InRange(e, range)) return false;
    return true;
  }
}

template <class T>
Json WriteGathered(const void* value) {
  return Codec<T>::Write(*static_cast<const T*>(value));
}

}  // namespace detail

template <class T>
void FieldIO::Gather(const char* name, const T& value) {
  if constexpr (CopiesDirectly<T>) {
    // Only the source's own members outlive this pass; a local the field list builds does not.
    const auto at = reinterpret_cast<std::uintptr_t>(&value);
    if (at >= gather_begin_ && at + sizeof(T) <= gather_end_) {
      gather_out_->push_back({name, &value, &kFieldTypeTag<T>, &detail::WriteGathered<T>, Json()});
      return;
    }
  }
  gather_out_->push_back({name, nullptr, nullptr, nullptr, Codec<T>::Write(value)});
}

template <class T>
bool FieldIO::CopyField(const char* name, T& value) {
  const GatheredField* field = FindGathered(name);
  if (!field) return false;
  if constexpr (CopiesDirectly<T>) {
    if (field->type == &kFieldTypeTag<T>) {
      Codec<T>::Copy(*static_cast<const T*>(field->value), value, *this);
      return true;
    }
  }
  if (field->value)
    Codec<T>::Read(field->write(field->value), value, *this, where() + "." + name);
  else
    Codec<T>::Read(field->json, value, *this, where() + "." + name);
  return true;
}

template <class T>
void FieldIO::CopyRecord(const T& from, T& to) const {
  std::vector<GatheredField> gathered;
  FieldIO gather(gathered, &from, sizeof(T));
  const_cast<T&>(from).Fields(gather);
  FieldIO copy(gathered, where_object_, where_type_, clone_map_);
  to.Fields(copy);
}

template <class T, class R>
FieldIO& FieldIO::operator()(const char* name, T& value, Range<R> range) {
  if (mode_ == Mode::Write || mode_ == Mode::Gather) return (*this)(name, value);
  if (mode_ == Mode::Copy) {
    if (CopyField(name, value) && !detail::InRange(value, range))
      Fail(where() + "." + name, "a copied value is outside its range");
    return *this;
  }
  auto it = in_->find(name);
  if (it == in_->end()) return *this;
  const std::string where = where_ + "." + name;
  Codec<T>::Read(*it, value, *this, where);
  detail::CheckRange(value, range, where);
  return *this;
}

template <class T>
void Codec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>>::Read(
    const Json& j, T& v, FieldIO& io, const std::string& where) {
  if (!j.is_object())
    FieldIO::Fail(where, "expected an object, found " + std::string(j.type_name()));
  FieldIO nested = io.Nested(j, where);
  v.Fields(nested);
}

}  // namespace engine
