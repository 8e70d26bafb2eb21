#include "engine/audio/haptics.h"

namespace engine {

namespace {
int g_light_impacts = 0;
std::function<void()>& Handler() {
  static std::function<void()> h;
  return h;
}
}  // namespace

void Haptics::LightImpact() {
  ++g_light_impacts;
  if (Handler()) Handler()();
}
int Haptics::lightImpactCount() {
  return g_light_impacts;
}
void Haptics::ResetCount() {
  g_light_impacts = 0;
}
void Haptics::SetLightImpactHandler(std::function<void()> handler) {
  Handler() = std::move(handler);
}

}  // namespace engine
