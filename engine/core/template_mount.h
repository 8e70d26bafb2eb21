// TemplateMount: places a copy of another template under its own object when it wakes, so one
// template (a screen canvas) can hold a part that a higher layer owns (the shop's panels) without
// the lower layer knowing its types. A missing or broken template is logged once and skipped: the
// rest of the owner still comes up.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Resources;
}

namespace engine {

class TemplateMount : public Component {
  KAVRO_COMPONENT(TemplateMount)
 public:
  std::string templateName;  // scene field "template"
  GameObject* mounted() const { return mounted_.get(); }

  void Fields(FieldIO& io) override { io("template", templateName); }
  void Awake() override;

  // Loads (parses and builds, without instantiating) the template `name` and every template its
  // mounts name, down to `depth` mounts deep (unlimited by default), so that a later Instantiate
  // of it costs a copy only, apart from the deeper templates it then loads. For a caller that
  // knows it will need a large template soon and has time to spare now (a scene's load, before
  // the frame that shows it); a smaller depth leaves part of the reading to that later frame. A
  // missing template is skipped; its mount reports it on waking.
  static constexpr int kAllMounts = -1;
  static void PreloadTree(Resources& resources, const std::string& name, int depth = kAllMounts);

 private:
  Ref<GameObject> mounted_;
};

}  // namespace engine
