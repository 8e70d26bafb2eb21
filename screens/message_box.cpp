/*
 * Shows a short notice and lets a coroutine fade it. Initialisation finds the two graphics and
 * stores their colours, Show() puts the colours back and starts the coroutine, and Fade() lowers
 * the opacity frame by frame until it hides the object.
 */
#include "screens/message_box.h"

#include <algorithm>

#include "engine/core/time.h"

namespace pqutil {

void MessageBox::Fields(engine::FieldIO& io) {
  io("_text", _text)("_background", _background);
}

bool MessageBox::OnInitialize() {
  if (!SingletonManager<MessageBox>::OnInitialize()) return false;
  if (!_text)
    if (auto* child = gameObject().transform().Find("Text"))
      _text = child->gameObject().GetComponent<engine::Text>();
  if (!_background)
    if (auto* child = gameObject().transform().Find("Bkg"))
      _background = child->gameObject().GetComponent<engine::Image>();
  if (_text) _textBackgroundColor = _text->color;
  if (_background) _backgroundColor = _background->color;
  _showing = false;
  gameObject().SetActive(false);
  return true;
}

void MessageBox::Show(const std::string& text, float /*delay*/) {
  if (!_text || !_background) {
    gameObject().SetActive(false);
    return;
  }
  engine::Color c = _textBackgroundColor;
  c.a = 1;
  _text->color = c;
  _text->text = text;
  _background->color = _backgroundColor;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  // Two fades at once would both write the opacity, and the older one would hide the box early, so
  // a running fade is stopped first.
  if (fade_ != 0) StopCoroutine(fade_);
  fade_ = StartCoroutine(Fade());
}

engine::Routine MessageBox::Fade() {
  _showing = true;
  float r = SHOW_TIME_MAX;
  while (r > 0) {
    co_await engine::NextFrame{};
    r -= engine::Time::deltaTime();
    // With 1.5 of the 2 seconds left this is 0.75, so a background found at alpha 0.8 is drawn at
    // 0.6; the clamp stops a long last frame going negative.
    const float left = std::max(r, 0.0f) / SHOW_TIME_MAX;
    if (_text) _text->color.a = left * _textBackgroundColor.a;
    if (_background) _background->color.a = left * _backgroundColor.a;
  }
  _showing = false;
  fade_ = 0;
  gameObject().SetActive(false);
}

}  // namespace pqutil
