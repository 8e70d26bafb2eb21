// EnumField: reads or writes an enumeration field of a record and, when reading, refuses a number
// outside the enumeration, so a bad scene or data file fails to load with the file and field named
// instead of handing later code a colour or obstacle kind that has no name and no template.
#pragma once

#include <fmt/format.h>

#include "engine/core/fields.h"

namespace Kavro {

// `count` is the number of enumerators; valid values run from 0 to count - 1.
template <class E>
engine::FieldIO& EnumField(engine::FieldIO& io, const char* name, E& value, int count) {
  io(name, value);
  const int v = static_cast<int>(value);
  if (io.reading() && (v < 0 || v >= count))
    engine::FieldIO::Fail(io.where() + "." + name,
                          fmt::format("expected a value from 0 to {}, found {}", count - 1, v));
  return io;
}

}  // namespace Kavro
