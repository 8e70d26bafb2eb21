/*
 * Converts between JSON text and engine::Json values, turning parse failures into null.
 */
#include "platform/util/json.h"

#include "engine/core/log.h"

namespace pqutil::common {

engine::Json JSON::parse(std::string_view text) {
  if (text.empty()) return nullptr;
  try {
    return engine::Json::parse(text);
  } catch (const engine::Json::exception& e) {
    engine::Log::Warning("[JSON] parse: {} characters are not JSON ({}); read as nothing",
                         text.size(), e.what());
    return nullptr;
  }
}

std::string JSON::stringify(const engine::Json& value) {
  // Indent -1 selects the single-line form; the replace handler avoids the exception that the
  // default, strict, throws.
  return value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace pqutil::common
