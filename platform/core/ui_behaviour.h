// pqutil::ui::UIBehaviour: the base of screens and panels. It tracks whether the screen is shown
// and gives derived screens three hooks, each true and empty here:
//   OnStart()               when the behaviour starts (in place of the base start)
//   OnShow(visible)         each time it becomes shown or hidden
//   OnUpdateLocalization()  when texts must be looked up again
// A screen starts out shown: its start calls OnStart and then OnShow(true). That start stands in
// for the base one, so a screen's counter stays at 1 and its queue, never told the main thread,
// runs calls queued on the main thread at its next frame rather than at once.
#pragma once

#include "platform/core/behaviour_sync.h"

namespace pqutil::ui {

class UIBehaviour : public BehaviourSync {
 public:
  virtual bool OnStart() { return true; }
  virtual bool OnShow(bool /*visible*/) { return true; }
  virtual bool OnUpdateLocalization() { return true; }

  void Start() override;

  bool IsVisible() const { return _visible; }
  // Activates the object unless it is already active in the hierarchy with this behaviour
  // enabled (an inactive parent stays inactive), then marks it shown (OnShow(true) on a change).
  bool show();
  // Deactivates the object when it is active in the hierarchy, then marks it hidden
  // (OnShow(false) on a change).
  bool hide();
  // False when the object is not active in the hierarchy; else OnUpdateLocalization and true.
  bool updateLocalization();

 protected:
  UIBehaviour() = default;

 private:
  bool _visible = false;
};

}  // namespace pqutil::ui
