// SdlSceneRenderer, the interface half: canvases' images (plain, sprite, nine-slice) and texts,
// drawn over the world in the order the UiSystem lists them.
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/render/nine_slice.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void SdlSceneRenderer::DrawText(const std::string& text, float pixels, bool bold, Color color,
                                const SDL_FRect& box, int alignment, float outline,
                                Color outline_color) {
  if (text.empty() || color.a <= 0) return;
  TextLook look;
  look.pixels = static_cast<int>(std::lround(pixels));
  look.bold = bold;
  look.wrapWidth = std::max(1, static_cast<int>(box.w));
  look.outline = static_cast<int>(std::lround(outline));
  if (look.outline > 0) {
    look.fill = {color.r, color.g, color.b, 1};
    look.outlineColor = {outline_color.r, outline_color.g, outline_color.b, 1};
  }
  // Plain texts are rendered white and tinted here, so one texture serves every colour.
  const SdlTextCache::Text* t = text_.Get(text, look);
  if (!t) return;
  const SDL_Color c = look.outline > 0 ? SDL_Color{255, 255, 255, ToSdl(color).a} : ToSdl(color);
  SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t->texture, c.a);
  const int col = alignment % 3, row = alignment / 3;
  SDL_FRect dst{box.x, box.y, static_cast<float>(t->w), static_cast<float>(t->h)};
  if (col == 1) dst.x = box.x + (box.w - dst.w) * 0.5f;
  if (col == 2) dst.x = box.x + box.w - dst.w;
  if (row == 1) dst.y = box.y + (box.h - dst.h) * 0.5f;
  if (row == 2) dst.y = box.y + box.h - dst.h;
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void SdlSceneRenderer::DrawUi(UiSystem& ui, const SDL_Rect& viewport) {
  ui.Layout();
  for (const UiDrawItem& item : ui.drawList()) DrawUiItem(item, viewport);
  stats_.uiItems = static_cast<int>(ui.drawList().size());
  SDL_RenderSetClipRect(renderer_, &viewport);
}

void SdlSceneRenderer::DrawUiItem(const UiDrawItem& item, const SDL_Rect& vp) {
  // Interface rectangles are bottom-left based in the viewport; SDL is top-left.
  auto to_sdl = [&](const Rect& r) {
    return SDL_FRect{static_cast<float>(vp.x) + r.x,
                     static_cast<float>(vp.y + vp.h) - (r.y + r.height), r.width, r.height};
  };
  if (item.clipped) {
    const SDL_FRect c = to_sdl(item.clip);
    SDL_Rect ci{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
    SDL_Rect both;
    if (!SDL_IntersectRect(&ci, &vp, &both)) return;
    SDL_RenderSetClipRect(renderer_, &both);
  } else {
    SDL_RenderSetClipRect(renderer_, &vp);
  }
  SDL_FRect box = to_sdl(item.rect);
  if (item.kind == UiDrawItem::Kind::Text) {
    DrawText(item.text, item.fontPixels, item.bold, item.color, box,
             static_cast<int>(item.alignment), item.outlinePixels, item.outlineColor);
    return;
  }
  if (item.color.a <= 0) return;
  const SDL_Color c = ToSdl(item.color);
  CachedTexture* ct = item.sprite ? Upload(item.sprite->texture) : nullptr;
  if (!ct) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &box);
    return;
  }
  const Sprite& s = *item.sprite;
  const float tw = static_cast<float>(s.texture->width() * ct->tiles);
  const float th = static_cast<float>(s.texture->height() * ct->tiles);
  std::vector<SDL_Vertex> verts;
  // One patch: a screen rectangle (bottom-left based, as the interface's) showing a rectangle of
  // the texture (bottom-left based, as the upload keeps the rows).
  auto patch = [&](const Rect& screen, const Rect& source) {
    const SDL_FRect b = to_sdl(screen);
    const float u0 = source.x / tw, u1 = (source.x + source.width) / tw;
    const float v0 = source.y / th, v1 = (source.y + source.height) / th;
    const SDL_FPoint pos[4] = {
        {b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}, {b.x + b.w, b.y}, {b.x, b.y}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i : {0, 1, 2, 0, 2, 3}) verts.push_back({pos[i], c, uv[i]});
  };
  if (!s.border.empty()) {
    for (const NineSlicePatch& p : SliceNine(item.rect, s.rect, s.border, item.pixelScale))
      patch(p.screen, p.texture);
  } else {
    Rect r = item.rect;
    if (item.preserveAspect && s.rect.height > 0 && r.height > 0) {
      const float want = s.rect.width / s.rect.height;
      if (r.width / r.height > want) {
        const float w = r.height * want;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        const float h = r.width / want;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
    patch(r, s.rect);
  }
  // The world may have drawn this texture unblended.
  SDL_SetTextureBlendMode(ct->texture, SDL_BLENDMODE_BLEND);
  if (!verts.empty())
    SDL_RenderGeometry(renderer_, ct->texture, verts.data(), static_cast<int>(verts.size()),
                       nullptr, 0);
}

}  // namespace engine
