/*
 * Turns a panel name into a delayed LC or OC call; another name is logged and schedules nothing.
 */
#include "game/hooks/play_canvas.h"

#include "engine/core/log.h"

namespace Kavro {

void PlayCanvas::Request(const std::string& name, float delay) {
  if (name == "LC") {
    Invoke(name, delay, [this] { LC(); });
  } else if (name == "OC") {
    Invoke(name, delay, [this] { OC(); });
  } else {
    engine::Log::Error("[PlayCanvas] no panel request named \"{}\"", name);
  }
}

}  // namespace Kavro
