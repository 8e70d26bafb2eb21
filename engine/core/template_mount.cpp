/*
 * Hangs a copy of a named template under its own object on waking, and can load a template and
 * those it mounts ahead of time.
 */
#include "engine/core/template_mount.h"

#include <set>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

// Once mounted_ is set, waking again adds no second copy.
void TemplateMount::Awake() {
  if (templateName.empty() || mounted_) return;
  Engine& eng = Engine::Get();
  const GameObject* original = nullptr;
  std::string why = "there is no such template";
  try {
    original = eng.resources().LoadTemplateOrThrow(templateName);
  } catch (const LoadError& e) {
    why = e.what();
  }
  if (!original) {
    Log::Error(
        "[TemplateMount] {}: TemplateMount.template: \"{}\" is not mounted, so this part "
        "is missing: {}",
        gameObject().path(), templateName, why);
    return;
  }
  mounted_ = eng.Instantiate(*original, &transform());
}

// Depth counts mounts, not objects: 0 loads just the named template, 1 also those it mounts. Names
// already seen are skipped, so templates that mount each other still come to an end.
void TemplateMount::PreloadTree(Resources& resources, const std::string& name, int depth) {
  std::set<std::string> seen;
  std::vector<std::pair<std::string, int>> todo{{name, 0}};  // a template and how deep it is
  while (!todo.empty()) {
    // Moved out first, because pop_back destroys the entry.
    const auto [next, level] = std::move(todo.back());
    todo.pop_back();
    if (next.empty() || !seen.insert(next).second) continue;
    const GameObject* original = resources.LoadTemplate(next);
    if (!original || level == depth) continue;
    std::vector<TemplateMount*> mounts;
    original->GetComponentsInChildren(mounts, true);
    for (const TemplateMount* m : mounts) todo.emplace_back(m->templateName, level + 1);
  }
}

}  // namespace engine
