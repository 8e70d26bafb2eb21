/*
 * Maps mouse and touch events into view pixels and forwards them as numbered fingers, with the
 * mouse also reported as a pointer. SetView supplies the scale and offsets that each mapping uses,
 * so it has to be called again when the window or view changes. A finger is tracked from an
 * accepted press to its release, and events for untracked fingers are swallowed.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <algorithm>

#include "engine/input/input_module.h"

namespace engine {

SDL_Rect LetterboxRect(int dw, int dh, int aspect_w, int aspect_h) {
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  // Tries the full width first and falls back to the full height if that is too tall. For
  // 1920x1080 at 9:16, the height would be 3413, so it becomes 1080 with width 607 and x = 656.
  // The 64-bit products avoid overflow; the aspect values must not be zero.
  int w = dw, h = static_cast<int>(static_cast<int64_t>(dw) * aspect_h / aspect_w);
  if (h > dh) {
    h = dh;
    w = static_cast<int>(static_cast<int64_t>(dh) * aspect_w / aspect_h);
  }
  return {(dw - w) / 2, (dh - h) / 2, std::max(w, 1), std::max(h, 1)};
}

void SdlInput::SetView(const SDL_Rect& view, float ppx, float ppy, int window_w, int window_h) {
  view_ = view;
  sx_ = ppx > 0 ? ppx : 1;
  sy_ = ppy > 0 ? ppy : 1;
  window_w_ = std::max(window_w, 1);
  window_h_ = std::max(window_h, 1);
}

Vec2 SdlInput::FromWindow(float x, float y) const {
  const float px = x * sx_ - static_cast<float>(view_.x);
  const float py = y * sy_ - static_cast<float>(view_.y);
  // Window y runs down and view y runs up, hence the flip. With scale 2, a view at y 20 and 600
  // high, window y 110 is 200 pixels below the view's top, giving 400.
  return {px, static_cast<float>(view_.h) - py};
}

bool SdlInput::InView(Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(view_.w) &&
         p.y <= static_cast<float>(view_.h);
}

int SdlInput::FreeFingerId() const {
  for (int id = 0;; ++id) {
    // mouse_finger_ is -1 while the mouse is up, so it blocks no id. The mouse gets 0 unless a
    // touch already holds it.
    bool used = id == mouse_finger_;
    for (auto& [k, v] : fingers_) used = used || v == id;
    if (!used) return id;
  }
}

void SdlInput::CancelAll() {
  input_.CancelAll();
  // With the records cleared, a later release of a finger or button that was held is ignored
  // instead of being sent a second time.
  fingers_.clear();
  mouse_down_ = false;
  mouse_finger_ = -1;
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input_.PointerMove(p);
      if (mouse_down_) input_.FingerMove(mouse_finger_, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) return true;
      input_.PointerMove(p);
      if (button == 0) {
        if (down && !mouse_down_) {
          // Only presses are tested against the view. A drag that started inside keeps sending
          // moves and its release from outside, so no finger is left stuck down.
          if (!InView(p)) return true;
          mouse_down_ = true;
          mouse_finger_ = FreeFingerId();
          input_.FingerDown(mouse_finger_, p);
        } else if (!down && mouse_down_) {
          input_.FingerUp(mouse_finger_, p);
          mouse_down_ = false;
          mouse_finger_ = -1;
        } else {
          // A left release whose press was ignored or cancelled, or a second press while held,
          // ends here, so PointerButton sees matched left presses and releases.
          return true;
        }
      }
      input_.PointerButton(button, down);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Touch positions are fractions of the window.
      const Vec2 p = FromWindow(e.tfinger.x * static_cast<float>(window_w_),
                                e.tfinger.y * static_cast<float>(window_h_));
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A repeated press of a tracked finger is dropped too, as it would otherwise take a second
        // id and lose the first.
        if (it != fingers_.end() || !InView(p)) return true;
        const int id = FreeFingerId();
        fingers_[e.tfinger.fingerId] = id;
        input_.FingerDown(id, p);
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          input_.FingerMove(it->second, p);
        } else {
          input_.FingerUp(it->second, p);
          fingers_.erase(it);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
