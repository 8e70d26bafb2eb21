// pqutil::MessageBox: the utility library's one-line notice. Show() puts a text on screen at full
// opacity and fades it and its background out over SHOW_TIME_MAX seconds, then hides the box;
// a new Show() while fading starts the full fade again.
//
// Scene: the box's object holds a child "Text" (a Text) and a child "Bkg" (an Image) unless
// `_text` and `_background` are set directly. Their colours at initialisation are the colours
// the box shows at full opacity. The box is hidden from initialisation until the first Show().
#pragma once

#include <string>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "platform/core/singleton_manager.h"

namespace pqutil {

class MessageBox : public SingletonManager<MessageBox> {
  KAVRO_COMPONENT(MessageBox)
 public:
  static constexpr float SHOW_TIME_MAX = 2.0f;

  engine::Ref<engine::Text> _text;
  engine::Color _textBackgroundColor;  // the text's own colour as found
  engine::Ref<engine::Image> _background;
  engine::Color _backgroundColor;
  bool _showing = false;

  void Fields(engine::FieldIO& io) override;
  bool OnInitialize() override;
  // `delay` is accepted for callers of the library and not used.
  void Show(const std::string& text, float delay = 0);

 private:
  engine::Routine Fade();
  engine::RoutineId fade_ = 0;
};

}  // namespace pqutil
