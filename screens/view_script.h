// ViewScript: the base of every full-screen view. A view shows itself by activating its
// `container` (and enabling its layout group); its buttons move the screen state. Changing the
// state shows or hides no view: scene bindings do that ("onClick" calls sent as messages: "Show",
// "Hide", "HomeButtonTapped", "BackButtonTapped", "StageButtonTapped", "ShopButtonTapped",
// "SettingsButtonTapped").
//
// MainView is visible from the start and places its buttons and logos over scene objects;
// AlertView, ShopView and PopupView add nothing of their own.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/single_instance.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace Kavro {

class ViewScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::LayoutGroup> layout;  // optional
  engine::Ref<engine::Image> fade;

  void Fields(engine::FieldIO& io) override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  virtual void Show();
  // Closes the view again (the close buttons of panels over the play screen).
  virtual void Hide();
  virtual void HomeButtonTapped();
  virtual void BackButtonTapped();
  virtual void StageButtonTapped();
  virtual void ShopButtonTapped();
  virtual void SettingsButtonTapped();

 protected:
  ViewScript() = default;
};

class MainView : public ViewScript {
  KAVRO_COMPONENT(MainView)
 public:
  // The live MainView, found by type: one by the game's design.
  static constexpr engine::SingleInstance<MainView> instance{};
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::Image> logo_kav, logo_ro;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override { Show(); }
  void OnDestroy() override;

  // Pins button `index` to its parent's top-right corner at (-35, -35); its world position.
  // An index outside `buttons` throws std::out_of_range.
  engine::Vec3 GetButtonPos(int index);
  void UpdateButton(const engine::GameObject& target, int index);
  engine::Color GetButtonColor(int index);
  void UpdateLogoKav(const engine::GameObject& target);
  void UpdateLogoRo(const engine::GameObject& target);

 private:
  engine::Button& At(int index);
};

class AlertView : public ViewScript {
  KAVRO_COMPONENT(AlertView)
 public:
  engine::Ref<engine::Text> title, body, okButtonText, cancelButtonText;
  engine::Ref<engine::Button> okButton, cancelButton;
  void Fields(engine::FieldIO& io) override;
};

class ShopView : public ViewScript {
  KAVRO_COMPONENT(ShopView)
};

class PopupView : public ViewScript {
  KAVRO_COMPONENT(PopupView)
};

}  // namespace Kavro
