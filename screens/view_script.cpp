/*
 * Turns button messages into view changes and screen state changes, and lets the main view place
 * its buttons and logos over scene objects. For placement, CanvasPointOver projects the object
 * through the main camera into canvas units, and MoveOver applies that point and the object's
 * rotation.
 */
#include "screens/view_script.h"

#include <stdexcept>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_manager.h"

namespace Kavro {

void ViewScript::Fields(engine::FieldIO& io) {
  io("container", container)("layout", layout)("fade", fade);
}

bool ViewScript::OnMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "Show")
    Show();
  else if (name == "Hide")
    Hide();
  else if (name == "HomeButtonTapped")
    HomeButtonTapped();
  else if (name == "BackButtonTapped")
    BackButtonTapped();
  else if (name == "StageButtonTapped")
    StageButtonTapped();
  else if (name == "ShopButtonTapped")
    ShopButtonTapped();
  else if (name == "SettingsButtonTapped")
    SettingsButtonTapped();
  else
    return false;
  // Reached only when a name matched; an unknown name returns false, and the argument is ignored
  // either way.
  return true;
}

void ViewScript::Show() {
  if (container) container->SetActive(true);
  if (layout) layout->SetEnabled(true);
}

void ViewScript::Hide() {
  if (container) container->SetActive(false);
}

void ViewScript::HomeButtonTapped() {
  UIManager::StateDidChange(GameState::mainView);
}

void ViewScript::BackButtonTapped() {
  // Unlike the other buttons, this one needs the live manager, which holds the remembered state;
  // without one the tap does nothing.
  if (UIManager::instance) UIManager::instance->BackButtonTapped();
}

void ViewScript::StageButtonTapped() {
  UIManager::StateDidChange(GameState::stageView);
}

void ViewScript::ShopButtonTapped() {
  UIManager::StateDidChange(GameState::shopView);
}

void ViewScript::SettingsButtonTapped() {
  UIManager::StateDidChange(GameState::settingsView);
}

void MainView::Fields(engine::FieldIO& io) {
  ViewScript::Fields(io);
  io("buttons", buttons)("logo_kav", logo_kav)("logo_ro", logo_ro);
}

void MainView::Awake() {
  if (!instance) instance = this;
}

void MainView::OnDestroy() {
  // Only the registered view clears the reference, so destroying a second MainView leaves the
  // first in place.
  if (instance.get() == this) instance.reset();
}

engine::Button& MainView::At(int index) {
  // An empty slot inside the range throws too, so the callers can use the returned reference
  // without a null check.
  if (index < 0 || index >= static_cast<int>(buttons.size()) || !buttons[index])
    throw std::out_of_range("MainView: no button " + std::to_string(index) + " (it has " +
                            std::to_string(buttons.size()) + ")");
  return *buttons[index];
}

engine::Vec3 MainView::GetButtonPos(int index) {
  engine::Button& button = At(index);
  if (auto* rect = button.GetComponent<engine::RectTransform>()) {
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->anchoredPosition = {-35, -35};
  }
  // Read after the pinning above, so the result is the button's new place, not where it stood
  // before the call.
  return button.transform().position();
}

namespace {
// The target's screen point in canvas units of the screen manager's canvas.
engine::Vec2 CanvasPointOver(const engine::GameObject& target) {
  engine::Vec2 point;
  if (auto* cam = engine::Camera::main()) {
    const engine::Vec3 p = target.transform().position();
    // The object's depth is dropped: it is projected as if it lay on the z = 0 plane.
    const engine::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
    point = {s.x, s.y};
  }
  float scale = 1;
  if (UIManager::instance)
    if (auto* canvas = UIManager::instance->GetComponent<engine::Canvas>())
      scale = canvas->scaleFactor();
  // At scale 2 the screen point (540, 960) becomes (270, 480). With no manager or canvas the scale
  // stays 1, and a scale of zero or less leaves the point undivided.
  return scale > 0 ? point * (1.0f / scale) : point;
}

void MoveOver(engine::Component& c, const engine::GameObject& target, bool anchors) {
  if (auto* rect = c.GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = CanvasPointOver(target);
    // Buttons get both anchors at the parent's lower-left corner, so the point counts from there;
    // logos pass false and keep their own anchors.
    if (anchors) rect->anchorMin = rect->anchorMax = {0, 0};
  }
  c.transform().SetEulerAngles(target.transform().eulerAngles());
}
}  // namespace

void MainView::UpdateButton(const engine::GameObject& target, int index) {
  MoveOver(At(index), target, true);
}

engine::Color MainView::GetButtonColor(int index) {
  auto* image = At(index).GetComponent<engine::Image>();
  // White stands in for a button without an image, while a bad index still throws in At.
  return image ? image->color : engine::Color::White();
}

void MainView::UpdateLogoKav(const engine::GameObject& target) {
  if (logo_kav) MoveOver(*logo_kav, target, false);
}

void MainView::UpdateLogoRo(const engine::GameObject& target) {
  if (logo_ro) MoveOver(*logo_ro, target, false);
}

void AlertView::Fields(engine::FieldIO& io) {
  ViewScript::Fields(io);
  io("title", title)("body", body)("okButton", okButton)("cancelButton", cancelButton);
  io("okButtonText", okButtonText)("cancelButtonText", cancelButtonText);
}

}  // namespace Kavro
