// ThemePack: the game's visual themes, a data resource the game manager loads at start. The pack
// lives in assets/themes/<name>.json (the game's pack is "ThemePack"):
//
//   {"format": "kavro-theme-pack", "version": 1, "title": "...",
//    "themeList": [{"title": "Desert", "index": 0, "sandColor": [r, g, b(, a)],
//                   "backgroundColor1": [...], "backgroundColor2": [...], "lightColor": [...],
//                   "texture": "SandColor/2", "illustration": "", "background": "",
//                   "frameColor": [...]}, ...]}
//
// Colours are linear, channels 0..1, alpha 1 when left out. `texture` names a texture, either one
// of the generated sand textures ("SandColor/2" .. "SandColor/7") or a file under the asset
// folder; `illustration` and `background` name sprite files under the asset folder. An empty name
// means none. The list holds at least one theme. A field left out keeps its default; a field of the
// wrong type, a colour channel outside 0..1 or a name that leads nowhere is refused with the file
// and the field named.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class Resources;
}

namespace Kavro {

struct Theme {
  std::string title;
  int index = 0;
  engine::Color sandColor;
  engine::Color backgroundColor1;
  engine::Color backgroundColor2;
  engine::Color lightColor;
  std::string texture;       // texture name
  std::string illustration;  // sprite name
  std::string background;    // sprite name
  engine::Color frameColor;

  void Fields(engine::FieldIO& io) {
    io("title", title)("index", index, engine::Range{0, 1000})("sandColor", sandColor);
    io("backgroundColor1", backgroundColor1)("backgroundColor2", backgroundColor2);
    io("lightColor", lightColor)("texture", texture)("illustration", illustration);
    io("background", background)("frameColor", frameColor);
  }

  bool operator==(const Theme&) const = default;
};

struct ThemePack {
  static constexpr const char* kResourceName = "ThemePack";
  static constexpr const char* kFormat = "kavro-theme-pack";
  static constexpr int kVersion = 1;

  std::string title;
  std::vector<Theme> themeList;

  void Fields(engine::FieldIO& io) { io("title", title)("themeList", themeList); }

  // The theme with `index`, or null.
  const Theme* FindTheme(int index) const;

  // The file of pack `name`: "themes/<name>.json" under the asset folder.
  static std::string ResourcePath(const std::string& name);
  // Reads pack `name`; throws engine::LoadError naming the file and field when it is missing or
  // malformed.
  static ThemePack Load(const engine::Resources& resources,
                        const std::string& name = kResourceName);
  // The same, but logs the error and returns nothing.
  static std::optional<ThemePack> TryLoad(const engine::Resources& resources,
                                          const std::string& name = kResourceName);
  // Reads a pack from parsed JSON; `file` names it in errors.
  static ThemePack FromJson(const engine::Json& doc, const std::string& file,
                            const engine::Resources& resources);
  engine::Json ToJson() const;

  bool operator==(const ThemePack&) const = default;
};

}  // namespace Kavro
