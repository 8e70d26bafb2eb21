/*
 * Joins an Error's non-empty parts, so "a.json", "Ball", "tag" and "bad" give "a.json: Ball.tag:
 * bad".
 */
#include "engine/core/result.h"

namespace engine {

std::string Error::Text() const {
  std::string out;
  if (!file.empty()) out = file + ": ";
  std::string where = object;
  if (!field.empty()) where += (where.empty() ? "" : ".") + field;
  if (!where.empty()) out += where + ": ";
  out += what;
  if (!accepted.empty()) out += " (accepted: " + accepted + ")";
  return out;
}

}  // namespace engine
