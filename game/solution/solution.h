// Solution: a recorded way to solve a level, as sections of physics steps and digs. Its text
// form is what the local database stores and what the reference digs beside the level scenes
// hold:
//   {"sectionList":[{"playbackFrames":[{"pList":[{"item":0,"i":0,"x":1250,"y":-310,
//     "angle":9000,"action":0}]}],"dragList":[{"x":1000,"y":2000},{"x":1040,"y":1980}]}]}
// Fields in declaration order, enumerations as their integer values, no white space.
//
// Reading is strict about what it uses and quiet about the rest: a missing list reads as empty,
// other keys are ignored (reference digs carry a note for designers), but a value of the wrong
// type or out of range is refused with an engine::LoadError naming the source and the field
// path ("Level03.json: sectionList[0].dragList[4].x: expected an integer, found string").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "game/solution/solution_section.h"

namespace Kavro {

class Solution {
 public:
  std::vector<SolutionSection> sectionList;

  // Parses solution text; `source` names it in errors (a file name, "local database level 12").
  static Solution Parse(std::string_view text, const std::string& source);
  static Solution FromJson(const engine::Json& j, const std::string& source);
  // Reads a solution file; a missing or unreadable file is a LoadError naming it.
  static Solution Load(const std::filesystem::path& file);

  // The stored text form (see above).
  std::string ToJson() const;

  // Every dig in order, skipping sections without one.
  std::vector<const std::vector<DragPos>*> Digs() const;
  // Drag points over all sections.
  size_t DragPointCount() const;
  // Length of all digs in world units (sum of the steps between drag points of each dig).
  double DigLength() const;

  bool operator==(const Solution&) const = default;
};

}  // namespace Kavro
