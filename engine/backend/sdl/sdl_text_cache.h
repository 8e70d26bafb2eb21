// SdlTextCache: the fonts and rendered texts of one SDL_Renderer, shared by the interface's texts
// and the texts standing in the world, so both use one font system (SDL_ttf): the game's own
// rounded face from the asset folder's fonts/ (Quicksand: Bold for bold looks, Medium otherwise),
// and DejaVu Sans for a text with a character that face lacks (or when the game's fonts are
// missing).
//
// A text is rendered once per look (text, size, weight, outline, colours, wrap width) and kept as
// a texture while it is used; EndFrame() drops the ones no frame has asked for in a while, so a
// changing counter does not pile up textures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextLook {
  int pixels = 16;  // the font's size
  bool bold = false;
  int outline = 0;  // pixels of outline around every glyph; 0 for none
  Color fill = Color::White();
  Color outlineColor{0, 0, 0, 1};
  int wrapWidth = 0;  // pixels; 0 keeps the text on one line
};

class SdlTextCache {
 public:
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  explicit SdlTextCache(SDL_Renderer* renderer);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  bool hasFont() const { return !fallback_path_.empty() || !game_path_.empty(); }
  // The folder of the game's fonts; texts drawn from now on use them where they can.
  void UseFontFolder(const std::filesystem::path& folder);
  // The text drawn in `look` (colours baked in, alpha blended), or null when it cannot be drawn
  // (no font, empty text).
  const Text* Get(const std::string& text, const TextLook& look);
  // Call once a frame after drawing.
  void EndFrame();

 private:
  struct Entry {
    Text text;
    uint64_t last_used = 0;
  };
  // Which face: the game's (when it has every character of `text`) or the fallback.
  TTF_Font* FontFor(const std::string& text, int pixels, bool bold);
  TTF_Font* Open(const std::string& path, int pixels);

  SDL_Renderer* renderer_;
  std::map<std::string, Entry> texts_;
  std::map<std::string, TTF_Font*> fonts_;  // by path and size
  std::filesystem::path font_folder_;
  std::string game_path_, game_bold_path_;
  std::string fallback_path_, fallback_bold_path_;
  bool ttf_started_ = false;
  uint64_t frame_ = 0;
};

}  // namespace engine
