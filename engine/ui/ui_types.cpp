/*
 * Adds the interface's component types to a type registry, which the scene fuzz does before
 * loading. Layout groups are registered as their two concrete types, though UiSystem looks them up
 * through LayoutGroup.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
  types.Register<Canvas>();
  types.Register<RectTransform>();
  types.Register<Image>();
  types.Register<Text>();
  types.Register<Button>();
  types.Register<CanvasGroup>();
  types.Register<VerticalLayoutGroup>();
  types.Register<HorizontalLayoutGroup>();
  types.Register<ScrollRect>();
}

}  // namespace engine
