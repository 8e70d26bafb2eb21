/*
 * Turns strings into textures with SDL_ttf and keeps them between frames. Get builds a key from
 * the look and the text, and returns the stored texture or renders one with the font FontFor
 * picks. FontFor tries the game face first, then DejaVu, both through Open, which keeps each font
 * by path and size. EndFrame advances the frame counter that Get stamps on entries, so a text
 * stays only while it keeps being asked for.
 */
#include "engine/backend/sdl/sdl_text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

// Frames a text may go unused before its texture is dropped.
constexpr uint64_t kKeepFrames = 120;

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

uint32_t Packed(Color c) {
  const SDL_Color s = ToSdl(c);
  return (uint32_t{s.r} << 24) | (uint32_t{s.g} << 16) | (uint32_t{s.b} << 8) | s.a;
}

}  // namespace

// ttf_started_ is set only when this object started SDL_ttf, so the destructor never shuts down a
// library someone else began.
SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_WasInit() == 0) {
    if (TTF_Init() == 0)
      ttf_started_ = true;
    else
      Log::Warning("[SdlSceneRenderer] fonts unavailable: {}", TTF_GetError());
  }
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/"}) {
    const std::string regular = std::string(dir) + "DejaVuSans.ttf";
    if (std::filesystem::exists(regular)) {
      fallback_path_ = regular;
      const std::string bold = std::string(dir) + "DejaVuSans-Bold.ttf";
      fallback_bold_path_ = std::filesystem::exists(bold) ? bold : regular;
      break;
    }
  }
}

void SdlTextCache::UseFontFolder(const std::filesystem::path& folder) {
  if (folder == font_folder_) return;
  font_folder_ = folder;
  const auto regular = folder / "Quicksand-Medium.ttf", bold = folder / "Quicksand-Bold.ttf";
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing; a missing face leaves an
  // empty path, which Open turns into null.
  game_path_ = std::filesystem::exists(regular, ec) ? regular.string() : std::string();
  game_bold_path_ = std::filesystem::exists(bold, ec) ? bold.string() : game_path_;
  if (game_path_.empty()) game_path_ = game_bold_path_;
  if (game_path_.empty() && fallback_path_.empty())
    Log::Warning("[SdlSceneRenderer] no font found in {} nor DejaVu; texts are not drawn",
                 folder.string());
}

SdlTextCache::~SdlTextCache() {
  for (auto& [k, e] : texts_)
    if (e.text.texture) SDL_DestroyTexture(e.text.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_started_) TTF_Quit();
}

// A failed open is stored as null too, so a bad path is tried and logged once per size, not on
// every draw.
TTF_Font* SdlTextCache::Open(const std::string& path, int pixels) {
  if (path.empty() || TTF_WasInit() == 0) return nullptr;
  const std::string key = fmt::format("{}@{}", path, pixels);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
  if (!f) Log::Warning("[SdlSceneRenderer] font {} cannot be opened: {}", path, TTF_GetError());
  fonts_[key] = f;
  return f;
}

TTF_Font* SdlTextCache::FontFor(const std::string& text, int pixels, bool bold) {
  pixels = std::clamp(pixels, 4, 400);
  if (TTF_Font* game = Open(bold ? game_bold_path_ : game_path_, pixels)) {
    // Walk the UTF-8 text; one character the face lacks sends the whole text to the fallback,
    // so a line never mixes two faces' metrics.
    bool all = true;
    for (size_t i = 0; i < text.size() && all;) {
      const auto c = static_cast<unsigned char>(text[i]);
      const int len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 1;
      // Keeps the lead byte's payload bits: for C3 A9 the mask is 1F, giving 3, and the next byte
      // makes it E9 (é).
      uint32_t cp = len == 1 ? c : c & (0x7F >> len);
      for (int k = 1; k < len && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += len;
      // Control characters such as a newline have no glyph to look for, so they must not force the
      // fallback.
      if (cp >= 0x20 && cp != 0x7F && !TTF_GlyphIsProvided32(game, cp)) all = false;
    }
    if (all) return game;
  }
  return Open(bold ? fallback_bold_path_ : fallback_path_, pixels);
}

const SdlTextCache::Text* SdlTextCache::Get(const std::string& text, const TextLook& look) {
  if (text.empty()) return nullptr;
  TTF_Font* font = FontFor(text, look.pixels, look.bold);
  if (!font) return nullptr;
  const int outline = std::clamp(look.outline, 0, 64);
  // The text goes last, so colons in it cannot be mistaken for separators: bold white "Hi" at 16
  // pixels gives "16b:0:ffffffff:00000000:0:Hi". Without an outline its colour is zeroed, so looks
  // differing only there share a texture.
  const std::string key =
      fmt::format("{}{}:{}:{:08x}:{:08x}:{}:", look.pixels, look.bold ? "b" : "", outline,
                  Packed(look.fill), outline > 0 ? Packed(look.outlineColor) : 0u,
                  std::max(0, look.wrapWidth)) +
      text;
  // This inserts an empty entry for a new key, so each failure below erases it again. Map nodes do
  // not move, so the returned pointer holds until EndFrame drops the entry.
  Entry& e = texts_[key];
  e.last_used = frame_;
  if (e.text.texture) return &e.text;

  auto render = [&](SDL_Color c) {
    return look.wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c,
                                                               static_cast<Uint32>(look.wrapWidth))
                              : TTF_RenderUTF8_Blended(font, text.c_str(), c);
  };
  SDL_Surface* s = render(ToSdl({look.fill.r, look.fill.g, look.fill.b, 1}));
  if (s && outline > 0) {
    // The outline is the same text rendered with grown glyphs; the fill goes on top of it,
    // moved in by the outline's width.
    TTF_SetFontOutline(font, outline);
    const Color oc = look.outlineColor;
    SDL_Surface* back = render(ToSdl({oc.r, oc.g, oc.b, 1}));
    // The font is shared by other looks and keeps its outline setting, so it must go back to 0.
    TTF_SetFontOutline(font, 0);
    if (back) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_Rect at{outline, outline, s->w, s->h};
      SDL_BlitSurface(s, nullptr, back, &at);
      SDL_FreeSurface(s);
      s = back;
    }
  }
  if (!s) {
    texts_.erase(key);
    return nullptr;
  }
  e.text.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.text.w = s->w;
  e.text.h = s->h;
  SDL_FreeSurface(s);
  if (!e.text.texture) {
    texts_.erase(key);
    return nullptr;
  }
  SDL_SetTextureBlendMode(e.text.texture, SDL_BLENDMODE_BLEND);
  return &e.text;
}

// An entry last used in frame 10 survives at frame 130 (a gap of 120) and goes at 131.
void SdlTextCache::EndFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.last_used > kKeepFrames) {
      if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
