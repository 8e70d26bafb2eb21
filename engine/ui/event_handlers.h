// What a behaviour implements to hear interface pointer events, next to Component:
//   class Slider : public engine::Component, public engine::IDragHandler { ... };
// The UiSystem finds the handler on the object that was hit or its nearest ancestor that has one
// (a click on a button's label reaches the button). Events arrive during the frame's input step,
// before any Update, in the order of lifecycle.h.
#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;              // finger id, or kPointerId for the mouse pointer
  Vec2 position;                  // screen pixels, bottom-left origin
  Vec2 delta;                     // since the last event of this pointer
  Vec2 pressPosition;             // where the pointer went down
  GameObject* pressed = nullptr;  // the object whose handler got the press
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData&) = 0;
};

// A press and release over the same object, without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData&) = 0;
};

// A drag begins once the pointer has moved kDragThreshold pixels from where it went down; from
// then on it is a drag and no longer a click.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) = 0;
  virtual void OnEndDrag(const PointerEventData&) {}
};

inline constexpr float kDragThreshold = 10.0f;

}  // namespace engine
