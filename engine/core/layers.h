// Layers by number (0..31) and by name, and tags known to the project. The project file
// (assets/project.json) names the game's own layers; 0 "Default" and 5 "UI" always exist.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // "" when unnamed
  static void SetName(int layer, std::string name);
  static void ResetToDefaults();
  // Mask with the bits of the named layers set; unknown names add nothing.
  template <class... Names>
  static int GetMask(Names... names) {
    int m = 0;
    ((m |= Bit(NameToLayer(names))), ...);
    return m;
  }

 private:
  static int Bit(int layer) { return layer < 0 ? 0 : (1 << layer); }
};

}  // namespace engine
