// JSON: the reader and writer of dictionaries and lists that local analytics and the device
// profile use for their payloads (engine::Json, nlohmann's value type).
//
// Neither side throws. parse gives a null value for an empty text and for text that is not JSON
// (the latter with a warning that says where reading stopped), so a damaged payload reads as
// "nothing" just as a missing one does. stringify writes compact text; strings that are not valid
// UTF-8 have their bad bytes replaced by U+FFFD instead of failing the whole payload.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace pqutil::common {

class JSON {
 public:
  static engine::Json parse(std::string_view text);
  static std::string stringify(const engine::Json& value);
};

}  // namespace pqutil::common
