// SdlSceneRenderer, the interface half: canvases' images (plain, sprite, nine-slice) and texts,
// drawn over the world in the order the UiSystem lists them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/backend/sdl/sdl_scene_renderer_parts.h"
#include "engine/render/nine_slice.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Draws the interface's item list over the finished world, or, when nothing in its area has
// changed, copies back a saved block of pixels instead. DrawUi has InterfaceKey hash the items and
// the front triangles beneath them; a matching key and area, with no layer damage there, allows
// the copy. Otherwise the items are drawn one by one and KeepInterface may read the result back
// for the next frame. DrawTriangles must have run first in the frame, since layer_damage_ and
// front_keys_ come from it. Measuring and drawing a text both go through PlaceText, so they agree
// on its place.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

}  // namespace

// Gets the text's texture from the cache and works out its top-left corner and size in `at`. On
// false there is nothing to draw and `at` is left unset.
bool SdlSceneRenderer::PlaceText(const std::string& text, float pixels, bool bold, Color color,
                                 const SDL_FRect& box, int alignment, float outline,
                                 Color outline_color, const SdlTextCache::Text*& placed,
                                 SDL_FRect& at) {
  if (text.empty() || color.a <= 0) return false;
  TextLook look;
  look.pixels = static_cast<int>(std::lround(pixels));
  look.bold = bold;
  // A box narrower than one pixel would truncate to a wrap width of 0, so 1 is the least.
  look.wrapWidth = std::max(1, static_cast<int>(box.w));
  look.outline = static_cast<int>(std::lround(outline));
  // One tint cannot give two colours, so an outlined text has both rendered into its texture.
  // Their alpha stays 1 here, and DrawText applies the fill's alpha when copying.
  if (look.outline > 0) {
    look.fill = {color.r, color.g, color.b, 1};
    look.outlineColor = {outline_color.r, outline_color.g, outline_color.b, 1};
  }
  // Plain texts are rendered white and tinted, so one texture serves every colour.
  placed = text_.Get(text, look);
  if (!placed) return false;
  // The alignment counts along rows of three from the top left: 5 gives row 1, column 2, which is
  // middle right. A text larger than its box sticks out equally on both sides when centred: 140
  // wide in a box of 100 starts 20 to the left.
  const int col = alignment % 3, row = alignment / 3;
  at = {box.x, box.y, static_cast<float>(placed->w), static_cast<float>(placed->h)};
  if (col == 1) at.x = box.x + (box.w - at.w) * 0.5f;
  if (col == 2) at.x = box.x + box.w - at.w;
  if (row == 1) at.y = box.y + (box.h - at.h) * 0.5f;
  if (row == 2) at.y = box.y + box.h - at.h;
  return true;
}

void SdlSceneRenderer::DrawText(const std::string& text, float pixels, bool bold, Color color,
                                const SDL_FRect& box, int alignment, float outline,
                                Color outline_color) {
  const SdlTextCache::Text* t = nullptr;
  SDL_FRect dst;
  if (!PlaceText(text, pixels, bold, color, box, alignment, outline, outline_color, t, dst)) return;
  // The same rounding as in PlaceText decides what counts as outlined, so an outline of 0.4 is
  // still a plain, tinted text. An outlined one is tinted white to leave its rendered colours
  // alone.
  const SDL_Color c =
      std::lround(outline) > 0 ? SDL_Color{255, 255, 255, ToSdl(color).a} : ToSdl(color);
  // The tint stays on the cached texture after the copy, so it is set anew for each use.
  SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t->texture, c.a);
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void SdlSceneRenderer::DrawUi(UiSystem& ui, const SDL_Rect& viewport) {
  ui.Layout();
  const std::vector<UiDrawItem>& items = ui.drawList();
  stats_.uiItems = static_cast<int>(items.size());
  SDL_Rect area{};
  uint64_t key = 0;
  const bool keep = InterfaceKey(items, viewport, area, key);
  // The kept pixels hold this frame's when the interface, the backdrop and the world under it
  // are all as they were.
  bool same =
      keep && interface_valid_ && key == interface_key_ && SDL_RectEquals(&area, &interface_area_);
  // Where the back layer was repainted, the world under the kept pixels may differ although the
  // interface's key is the same.
  for (const SDL_Rect& r : layer_damage_) same = same && !SDL_HasIntersection(&r, &area);
  if (same) {
    SDL_RenderSetClipRect(renderer_, &viewport);
    // The kept block already contains the world behind the interface, so it replaces the pixels
    // there and no item is drawn.
    SDL_RenderCopy(renderer_, interface_texture_, nullptr, &area);
    stats_.interfaceKept = true;
    return;
  }
  for (const UiDrawItem& item : items) DrawUiItem(item, viewport);
  SDL_RenderSetClipRect(renderer_, &viewport);
  // The old copy no longer matches; only a successful KeepInterface makes it valid again.
  interface_valid_ = false;
  // Under a world drawn whole (a camera on the move) the next frame is not likely to match.
  const bool world_whole =
      layer_damage_.size() == 1 && SDL_RectEquals(&layer_damage_[0], &viewport);
  if (keep && !world_whole) KeepInterface(area, key);
}

// Fills `area` with the viewport pixels the items can reach and `key` with a hash of what decides
// them. Both are set only when it returns true; false means this frame can neither reuse nor keep
// a copy.
bool SdlSceneRenderer::InterfaceKey(const std::vector<UiDrawItem>& items, const SDL_Rect& viewport,
                                    SDL_Rect& area, uint64_t& key) {
  if (!layer_ || items.empty()) return false;
  // Floats are hashed by their bits, so 0 and -0 count as different, which costs no more than a
  // redraw.
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return uint64_t{u};
  };
  auto rect_bits = [&](uint64_t h, const Rect& r) {
    return Mix(Mix(h, (bits(r.x) << 32) | bits(r.y)), (bits(r.width) << 32) | bits(r.height));
  };
  // The front triangles' keys contain texture addresses, which can be used again after a texture
  // is destroyed; the count keeps such a reuse from matching.
  uint64_t h = Mix(Mix(0, textures_.destroyedCount()), (uint64_t{flash_.r} << 24) |
                                                           (uint64_t{flash_.g} << 16) |
                                                           (uint64_t{flash_.b} << 8) | flash_.a);
  bool any = false;
  SDL_Rect all{};
  for (const UiDrawItem& item : items) {
    h = Mix(h, static_cast<uint64_t>(item.kind));
    h = rect_bits(h, item.rect);
    h = Mix(Mix(h, (bits(item.color.r) << 32) | bits(item.color.g)),
            (bits(item.color.b) << 32) | bits(item.color.a));
    if (item.sprite) {
      const Sprite& s = *item.sprite;
      h = Mix(h, reinterpret_cast<uintptr_t>(&s));
      h = rect_bits(h, s.rect);
      h = rect_bits(h, {s.border.left, s.border.bottom, s.border.right, s.border.top});
      // The sprite's address alone would miss a texture swapped or changed behind it, hence the id
      // and version.
      if (s.texture) h = Mix(Mix(h, s.texture->id()), s.texture->version());
    }
    h = Mix(h, std::hash<std::string>{}(item.text));
    h = Mix(h, (bits(item.fontPixels) << 32) | bits(item.outlinePixels));
    h = Mix(h, bits(item.rotation));
    // The flags take the low three bits and the alignment starts at bit 8: alignment 4, bold and
    // clipped gives 1024 + 4 + 1 = 1029.
    h = Mix(h, (static_cast<uint64_t>(item.alignment) << 8) | (item.bold ? 4u : 0u) |
                   (item.preserveAspect ? 2u : 0u) | (item.clipped ? 1u : 0u));
    h = Mix(Mix(h, (bits(item.outlineColor.r) << 32) | bits(item.outlineColor.g)),
            (bits(item.outlineColor.b) << 32) | bits(item.pixelScale));
    if (item.clipped) h = rect_bits(h, item.clip);
    // The pixels it can reach: its rectangle, or a text's, a pixel wider all round.
    SDL_FRect reach{static_cast<float>(viewport.x) + item.rect.x,
                    static_cast<float>(viewport.y + viewport.h) - (item.rect.y + item.rect.height),
                    item.rect.width, item.rect.height};
    // A text can be larger than its rectangle, so its reach is where PlaceText puts it. One that
    // cannot be placed adds no area, but its values are already in the hash.
    if (item.kind == UiDrawItem::Kind::Text) {
      const SdlTextCache::Text* t = nullptr;
      SDL_FRect at;
      if (!PlaceText(item.text, item.fontPixels, item.bold, item.color, reach,
                     static_cast<int>(item.alignment), item.outlinePixels, item.outlineColor, t,
                     at))
        continue;
      reach = at;
    } else if (item.rotation != 0) {
      // A turned picture reaches as far as its diagonal in any direction.
      const float d = std::hypot(reach.w, reach.h);
      // A 30 x 40 picture has a diagonal of 50, so its reach becomes a 50 x 50 square starting 10
      // further left and 5 higher, about the same centre.
      reach = {reach.x + (reach.w - d) * 0.5f, reach.y + (reach.h - d) * 0.5f, d, d};
    }
    const float lo = -1.0e6f, hi = 1.0e6f;
    // Written as a negated test so that NaN fails it too; the limits also keep the casts to int
    // below in range.
    if (!(reach.x > lo && reach.y > lo && reach.x + reach.w < hi && reach.y + reach.h < hi))
      return false;
    const int x0 = static_cast<int>(std::floor(reach.x)) - 1;
    const int y0 = static_cast<int>(std::floor(reach.y)) - 1;
    const SDL_Rect box{x0, y0, static_cast<int>(std::ceil(reach.x + reach.w)) + 2 - x0,
                       static_cast<int>(std::ceil(reach.y + reach.h)) + 2 - y0};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&box, &viewport, &inside)) continue;
    all = any ? Union(all, inside) : inside;
    any = true;
  }
  if (!any) return false;
  // What the world draws over the kept layer there, in order.
  for (const LayerTriangle& t : front_keys_)
    if (SDL_HasIntersection(&t.box, &all)) h = Mix(h, t.key);
  area = all;
  key = Mix(rect_bits(h, {static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                          static_cast<float>(viewport.w), static_cast<float>(viewport.h)}),
            (uint64_t{static_cast<uint32_t>(area.x)} << 32) | static_cast<uint32_t>(area.y));
  return true;
}

// Reads the drawn area back from the renderer, so it must run after the last item. Each early
// return leaves interface_valid_ false, as DrawUi set it, and the next frame is drawn in full.
void SdlSceneRenderer::KeepInterface(const SDL_Rect& area, uint64_t key) {
  int tw = 0, th = 0;
  if (interface_texture_) SDL_QueryTexture(interface_texture_, nullptr, nullptr, &tw, &th);
  // The texture is replaced only when the size differs; an area that merely moved reuses it.
  if (!interface_texture_ || tw != area.w || th != area.h) {
    if (interface_texture_) SDL_DestroyTexture(interface_texture_);
    interface_texture_ =
        SDL_CreateTexture(renderer_, output_format_, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    if (!interface_texture_) return;
    // Without blending the copy puts back exactly the pixels that were read, whatever alpha they
    // carry.
    SDL_SetTextureBlendMode(interface_texture_, SDL_BLENDMODE_NONE);
  }
  const int pitch = area.w * SDL_BYTESPERPIXEL(output_format_);
  interface_pixels_.resize(static_cast<size_t>(pitch) * area.h);
  if (SDL_RenderReadPixels(renderer_, &area, output_format_, interface_pixels_.data(), pitch) !=
          0 ||
      SDL_UpdateTexture(interface_texture_, nullptr, interface_pixels_.data(), pitch) != 0)
    return;
  interface_area_ = area;
  interface_key_ = key;
  interface_valid_ = true;
}

void SdlSceneRenderer::DrawUiItem(const UiDrawItem& item, const SDL_Rect& vp) {
  // Interface rectangles are bottom-left based in the viewport; SDL is top-left.
  auto to_sdl = [&](const Rect& r) {
    // With a viewport at y 0 and 600 high, a rectangle at y 20 and 50 high has its SDL top at 600
    // - 70 = 530.
    return SDL_FRect{static_cast<float>(vp.x) + r.x,
                     static_cast<float>(vp.y + vp.h) - (r.y + r.height), r.width, r.height};
  };
  if (item.clipped) {
    const SDL_FRect c = to_sdl(item.clip);
    SDL_Rect ci{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
    SDL_Rect both;
    // A clip wholly outside the viewport leaves nothing to draw.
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
  SdlCachedTexture* ct = item.sprite ? textures_.Upload(item.sprite->texture) : nullptr;
  if (!ct) {
    // Submit leaves the renderer's draw blending at BLEND, which is what makes a translucent fill
    // show the world.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &box);
    return;
  }
  const Sprite& s = *item.sprite;
  // Sprite rectangles are in pixels of one image, while the uploaded texture spans `tiles` of them
  // each way. For a 64 pixel image and 4 tiles, x 32 becomes 32 / 256 = 0.125.
  const float tw = static_cast<float>(s.texture->width() * ct->tiles);
  const float th = static_cast<float>(s.texture->height() * ct->tiles);
  std::vector<SDL_Vertex> verts;
  // A turned image turns each corner about the centre of its box; SDL's y runs down, so a turn
  // counter-clockwise on screen is a negative angle here.
  const float turn = -item.rotation * 3.14159265f / 180.0f;
  const float cos_t = std::cos(turn), sin_t = std::sin(turn);
  const SDL_FPoint centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
  auto turned = [&](SDL_FPoint p) {
    if (item.rotation == 0) return p;
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return SDL_FPoint{centre.x + dx * cos_t - dy * sin_t, centre.y + dx * sin_t + dy * cos_t};
  };
  // One patch: a screen rectangle (bottom-left based, as the interface's) showing a rectangle of
  // the texture (bottom-left based, as the upload keeps the rows).
  auto patch = [&](const Rect& screen, const Rect& source) {
    const SDL_FRect b = to_sdl(screen);
    const float u0 = source.x / tw, u1 = (source.x + source.width) / tw;
    const float v0 = source.y / th, v1 = (source.y + source.height) / th;
    // Corners run bottom left, bottom right, top right, top left, paired with `uv` in the same
    // order; v0 belongs to the bottom edge on screen.
    const SDL_FPoint pos[4] = {
        {b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}, {b.x + b.w, b.y}, {b.x, b.y}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. All patches collect in `verts`
    // and go out in one call.
    for (int i : {0, 1, 2, 0, 2, 3}) verts.push_back({turned(pos[i]), c, uv[i]});
  };
  // A sprite with a border is sliced to fill the whole rectangle; preserveAspect matters only
  // without one.
  if (!s.border.empty()) {
    for (const NineSlicePatch& p : SliceNine(item.rect, s.rect, s.border, item.pixelScale))
      patch(p.screen, p.texture);
  } else {
    Rect r = item.rect;
    if (item.preserveAspect && s.rect.height > 0 && r.height > 0) {
      const float want = s.rect.width / s.rect.height;
      // A 100 x 50 sprite wants a ratio of 2. In a 300 x 100 rectangle the width shrinks to 200
      // and x moves by 50; in a 100 x 100 one the height shrinks to 50 and y moves by 25.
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
