#include "engine/core/template_mount.h"

#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

void TemplateMount::Awake() {
  if (templateName.empty() || mounted_) return;
  Engine& eng = Engine::Get();
  const GameObject* original = eng.resources().LoadTemplate(templateName);
  if (!original) {
    Log::Warning("{}: the template \"{}\" to mount here is not available", gameObject().path(),
                 templateName);
    return;
  }
  mounted_ = eng.Instantiate(*original, &transform());
}

void TemplateMount::PreloadTree(Resources& resources, const std::string& name) {
  std::set<std::string> seen;
  std::vector<std::string> todo{name};
  while (!todo.empty()) {
    const std::string next = std::move(todo.back());
    todo.pop_back();
    if (next.empty() || !seen.insert(next).second) continue;
    const GameObject* original = resources.LoadTemplate(next);
    if (!original) continue;
    std::vector<TemplateMount*> mounts;
    original->GetComponentsInChildren(mounts, true);
    for (const TemplateMount* m : mounts) todo.push_back(m->templateName);
  }
}

}  // namespace engine
