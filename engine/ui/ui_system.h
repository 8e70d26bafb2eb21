// UiSystem: the interface's part of the frame loop. It lays out every canvas, answers hit tests
// and turns the frame's touches and pointer into interface events (press, release, click, drag).
//
// Who calls it: whoever runs the loop makes one after the engine's InputModule, so that its
// BeforeFrame runs right after the input step: the interface sees this frame's touches first and
// its handlers run before any Update, in the order of engine/core/lifecycle.h. It installs the
// input module's "is the pointer over the interface" hook, which the digging code asks so that a
// finger on a button does not dig. The front end calls Layout() again just before drawing (the
// frame's updates may have moved things) and draws drawList().
//
// Touches come first: the pointer is only used when no finger is down, since with simulated mouse
// input the pointer mirrors the first finger and would press the same button twice.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class InputModule;

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const GameObject* object = nullptr;
  Rect rect;    // screen pixels, bottom-left origin
  Color color;  // alpha includes every canvas group above
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
  std::string text;
  float fontPixels = 0;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  Color outlineColor;
  float outlinePixels = 0;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
  // Screen pixels per canvas unit here: a nine-slice sprite's corners keep this size per
  // texture pixel, so a panel's rounded corners scale with the canvas.
  float pixelScale = 1;
  // Images only: degrees counter-clockwise on screen about the rectangle's centre, the object's
  // own turn about the view axis (a wheel). Children are placed as if it did not turn, and hit
  // testing keeps the upright rectangle.
  float rotation = 0;
};

class UiSystem : public EngineModule {
 public:
  // Adds itself to `engine`; with an input module, reads its touches and installs its hook.
  UiSystem(Engine& engine, InputModule* input);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system of the current engine, or null.
  static UiSystem* Current();

  // Lays out every active canvas for the engine's screen size and rebuilds the draw list.
  void Layout();
  const std::vector<UiDrawItem>& drawList() const { return draw_list_; }

  // The topmost raycast target at a screen point (null when none): the object whose graphic was
  // hit, not the handler it leads to.
  GameObject* Raycast(Vec2 screen) const;
  bool IsOverUI(Vec2 screen) const { return Raycast(screen) != nullptr; }

  void BeforeFrame() override;

 private:
  struct Target {
    Ref<GameObject> object;
    Rect rect;
    bool clipped = false;
    Rect clip;
    bool interactable = true;
  };
  struct Pointer {
    Vec2 press_position, last_position;
    Ref<GameObject> pressed;  // the object that took the press
    Ref<GameObject> click;    // where a click goes (an IPointerClickHandler)
    Ref<GameObject> drag;     // where a drag goes (an IDragHandler)
    bool dragging = false;
    bool interactable = true;
  };
  struct Walk;

  void LayoutCanvas(class Canvas& canvas);
  // Whether a pointer holds `o` down and is still over it (a button drawn pressed).
  bool HeldDown(const GameObject& o) const;
  void LayoutObject(GameObject& o, const Rect& parent, const Rect* forced, Walk w);
  const Target* HitTarget(Vec2 screen) const;
  void HandlePointer(int id, int phase, Vec2 position);

  Engine& engine_;
  InputModule* input_;
  std::vector<UiDrawItem> draw_list_;
  std::vector<Target> targets_;
  std::map<int, Pointer> pointers_;
};

}  // namespace engine
