/*
 * Looks for the first reason a level cannot be played, going from its record to the templates of
 * its pieces and then to its recorded solution. Each step returns at once, so a level with several
 * problems reports just the earliest, and an empty result means all the checks passed.
 */
#include "modes/basket/puzzle_level_check.h"

#include <fmt/format.h>

#include <exception>

#include "game/solution/solution.h"
#include "modes/basket/basket_level_builder.h"

namespace Kavro {

namespace {

// Turns the loader's exception into a plain answer, so one absent template marks a level instead
// of stopping the caller.
bool HasTemplate(engine::Resources& resources, const std::string& name) {
  try {
    resources.LoadTemplateOrThrow(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string PuzzleLevelCheck::Problem(const LocalDB& db, engine::Resources& resources,
                                      int level_id) {
  const auto level = db.GetLevelData(level_id);
  if (!level) return level.error().Text();
  const std::string record = fmt::format("level {} (levels.leveldata)", level_id);
  // A level without ball items needs neither the ball nor the basket template, so both are left
  // unchecked.
  if (!level->ballItems.empty()) {
    for (const char* name :
         {BasketLevelBuilder::kBallTemplate, BasketLevelBuilder::kBasketTemplate})
      if (!HasTemplate(resources, name))
        return fmt::format("{}: ballItems: no template {}", record, name);
  }
  for (size_t k = 0; k < level->obstacles.size(); ++k) {
    const std::string name = BasketLevelBuilder::TemplateFor(level->obstacles[k].type);
    if (!HasTemplate(resources, name))
      return fmt::format("{}: obstacles[{}].type: no template {}", record, k, name);
  }
  const std::string solutionRecord = fmt::format("level {} (solutions.solution)", level_id);
  const auto text = db.GetSolution(level_id);
  if (!text) return fmt::format("{}: no recorded solution", solutionRecord);
  try {
    // The parsed solution is dropped; what counts is whether parsing throws, and the exception's
    // text becomes the problem.
    Solution::Parse(*text, solutionRecord);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace Kavro
