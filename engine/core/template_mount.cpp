#include "engine/core/template_mount.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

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

}  // namespace engine
