#include "platform/core/ui_behaviour.h"

#include "engine/core/game_object.h"

namespace pqutil::ui {

void UIBehaviour::Start() {
  OnStart();
  if (!_visible) {
    _visible = true;
    OnShow(true);
  }
}

bool UIBehaviour::show() {
  engine::GameObject& o = gameObject();
  if (!isActiveAndEnabled() || !o.activeInHierarchy()) o.SetActive(true);
  if (!_visible) {
    _visible = true;
    OnShow(true);
  }
  return true;
}

bool UIBehaviour::hide() {
  // An object hidden only by an inactive parent keeps its own flag, so it shows again with the
  // parent.
  engine::GameObject& o = gameObject();
  if (isActiveAndEnabled() || o.activeInHierarchy()) o.SetActive(false);
  if (_visible) {
    _visible = false;
    OnShow(false);
  }
  return true;
}

bool UIBehaviour::updateLocalization() {
  if (!gameObject().activeInHierarchy()) return false;
  OnUpdateLocalization();
  return true;
}

}  // namespace pqutil::ui
