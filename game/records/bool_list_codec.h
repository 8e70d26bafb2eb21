// How a list of flags (std::vector<bool>, the soil map of a level) is read from and written to
// scene and data files: a JSON list of booleans (0 and 1 are accepted too, as for single flags).
//
// std::vector<bool> hands out proxy references, so the engine's generic list codec cannot read
// into it; this specialisation builds the list element by element instead. Include it before any
// record that has such a field.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

template <>
struct Codec<std::vector<bool>> {
  static void Read(const Json& j, std::vector<bool>& v, FieldIO& io, const std::string& where) {
    if (!j.is_array()) FieldIO::Fail(where, "expected a list, found " + std::string(j.type_name()));
    std::vector<bool> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      bool flag = false;
      Codec<bool>::Read(j[i], flag, io, where + "[" + std::to_string(i) + "]");
      out.push_back(flag);
    }
    v = std::move(out);
  }
  static Json Write(const std::vector<bool>& v) {
    Json a = Json::array();
    for (bool flag : v) a.push_back(flag);
    return a;
  }
};

}  // namespace engine
