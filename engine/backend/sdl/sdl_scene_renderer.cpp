// Sections: shading; texture upload; the frame; collecting triangles per renderer kind (meshes and
// balls, sprites, world texts, lines, trails, particles, bare colliders). Sorting, batching and
// the cached back layer are in sdl_scene_renderer_batches.cpp, the interface in
// sdl_scene_renderer_ui.cpp.
#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/backend/sdl/sdl_scene_renderer_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/camera_effects.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mat4.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Textures up to this side are uploaded as kTiles x kTiles copies so uv can run past 1.
constexpr int kTileUpTo = 256;
// A 256 pixel texture becomes a 1024 x 1024 copy, so a triangle may run over up to four repeats.
// The mesh path divides its uv by this number and clamps at 1, so a triangle reaching further
// would smear the last texel instead of repeating.
constexpr int kTiles = 4;
// Grey levels lit soil walls are rounded to (see the mesh path), out of 255.
constexpr int kGreyStep = 12;

// Clamps before rounding, because lighting may scale a colour past 1 (Shade returns up to 1.25)
// and the cast to Uint8 would otherwise wrap. 0.5 becomes 128.
SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Leaves alpha alone, so lighting a colour never changes how opaque it is. The tinted-copy path
// relies on that: it takes only triangles whose alpha is still 255.
Color Scale(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
// Does not clamp t. The gradient code clamps it beforehand, and the line and trail code passes
// fractions along their length or age.
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Mixes an id and an index into bits that look random but are the same on each call. The particle
// code depends on this: a particle gets the same angle, speed and life every frame without storing
// them.
uint32_t Hash(uint64_t a, uint32_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull + b * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 31;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 29;
  return static_cast<uint32_t>(x);
}
// Maps the low 24 bits to 0 to 1, both ends included; a float holds every such integer exactly.
// Callers shift the hash first to draw a different number from it.
float Unit(uint32_t h) {
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// The key light: from the upper left, in front of the soil.
float Len2(Vec3 v) {
  return Vec3::Dot(v, v);
}

// Points from the surface towards the light, with negative z on the camera's side. It has unit
// length, so its dot product with a unit normal is the cosine that Shade expects.
const Vec3 kLight = Vec3{-0.35f, 0.55f, -0.75f}.normalized();

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, Uint32 output_format)
    : renderer_(renderer), text_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  // If the renderer's info cannot be read this stays false, and the GPU paths are taken: static
  // textures, no tinted copies and no layer cache.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (output_format == SDL_PIXELFORMAT_UNKNOWN)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
      output_format = SDL_GetWindowPixelFormat(window);
  // The cache needs a texture of exactly the output's format to blend to the same pixels, so
  // without a known format or render-target support there is none, and layer_ stays null.
  if (software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
      output_format != SDL_PIXELFORMAT_UNKNOWN)
    layer_ = std::make_unique<SdlLayerCache>(renderer_, output_format);
  if (layer_) output_format_ = output_format;
}

SdlSceneRenderer::~SdlSceneRenderer() {
  // The renderer is borrowed and is not destroyed here, but it must still exist at this point,
  // since destroying an SDL renderer frees its textures too.
  layer_.reset();
  if (interface_texture_) SDL_DestroyTexture(interface_texture_);
  for (auto& [id, t] : textures_) {
    DestroyVariants(t);
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  // Has to come after the loop over textures_: DestroyVariants destroys nothing itself, it only
  // moves the copies into retired_, and this loop frees them.
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
}

// Takes a texture's additive, tinted and upright copies out of every map and hands them to
// retired_, because triangles already collected may still name them. The base texture is left to
// the caller. The map entries must go as well: SDL may later give a new texture the same address,
// which would then inherit a stale blend mode or origin.
void SdlSceneRenderer::DestroyVariants(CachedTexture& c) {
  if (c.additive || !c.tinted.empty()) ++textures_destroyed_;
  texture_blend_.erase(c.additive);
  if (c.additive) retired_.push_back(c.additive);
  c.additive = nullptr;
  for (auto& [k, t] : c.tinted) {
    // The upright copy is reachable only through its tinted one, so it is retired first. Its entry
    // is erased last, as the iterator is still needed for the two lines before.
    if (auto up = upright_.find(t); up != upright_.end()) {
      texture_blend_.erase(up->second);
      retired_.push_back(up->second);
      upright_.erase(up);
    }
    tint_origin_.erase(t);
    texture_blend_.erase(t);
    retired_.push_back(t);
  }
  c.tinted.clear();
}

// Makes an opaque copy of the source, tinted and repeated to fill tw x th. The tint's alpha is
// ignored and every texel gets alpha 255, so this suits only opaque textures and opaque tints.
// Returns null when SDL cannot make or lock the texture, and the callers then fall back to another
// way of drawing.
SDL_Texture* SdlSceneRenderer::TintedCopy(const Texture2D& source, int tw, int th, SDL_Color color,
                                          bool upright) {
  // Written in place: the software renderer hands out a streaming texture's own pixels.
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, tw, th);
  if (!t) return nullptr;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &locked, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  auto* px = static_cast<uint8_t*>(locked);
  const int w = source.width(), h = source.height();
  // The product of each channel value with the tint's, rounded, looked up.
  uint8_t times[3][256];
  const uint8_t mul[3] = {color.r, color.g, color.b};
  // Adding 127 before dividing rounds to the nearest value: 128 times 128 gives 16511 / 255 = 64,
  // and 255 times 255 stays 255, so a full channel leaves the source unchanged.
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v) times[k][v] = static_cast<uint8_t>((v * mul[k] + 127) / 255);
  // The first h rows of the copy (its last, upright) hold the tile tinted and repeated across;
  // every later row copies the row a tile above it. A level's first frame makes dozens of these.
  const uint8_t* src = source.pixels().data();
  const size_t row_bytes = static_cast<size_t>(tw) * 4;
  // Row 0 of the source is v = 0, the bottom of the picture, while screen rows count downwards.
  // The upright copy therefore puts source row 0 in the texture's last row, th - 1. The pitch may
  // be wider than the pixels, so rows are stepped by it and not by row_bytes.
  const auto row_at = [&](int y) {
    return px + static_cast<size_t>(upright ? th - 1 - y : y) * pitch;
  };
  for (int y = 0; y < th; ++y) {
    uint8_t* out = row_at(y);
    // The row a tile above is already complete, since y only rises and both rows go through the
    // same mapping, upright or not.
    if (y >= h) {
      std::memcpy(out, row_at(y - h), row_bytes);
      continue;
    }
    const uint8_t* in = src + static_cast<size_t>(y) * w * 4;
    const int first = std::min(w, tw);
    for (int x = 0; x < first; ++x) {
      out[4 * x] = times[0][in[4 * x]];
      out[4 * x + 1] = times[1][in[4 * x + 1]];
      out[4 * x + 2] = times[2][in[4 * x + 2]];
      out[4 * x + 3] = 255;
    }
    // Repeats the finished first tile across the row. The last piece is cut to what remains, and
    // source and target never overlap because x is at least w.
    for (int x = w; x < tw; x += w)
      std::memcpy(out + static_cast<size_t>(x) * 4, out,
                  static_cast<size_t>(std::min(w, tw - x)) * 4);
  }
  SDL_UnlockTexture(t);
  // A rectangle copy samples the nearest texel, as the triangle filler does.
  SDL_SetTextureScaleMode(t, upright ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // With every texel opaque there is nothing to blend, so the copy is recorded as a plain
  // overwrite.
  texture_blend_[t] = SDL_BLENDMODE_NONE;
  return t;
}

// Finds or makes a copy of the texture with the colour already multiplied in, so that its
// triangles can be drawn with white corners. Null is an ordinary answer: the caller then keeps the
// base texture and lets the corner colours do the tinting.
SDL_Texture* SdlSceneRenderer::Tinted(CachedTexture& c, SDL_Color color) {
  // A front shade and the wall greys per texture; beyond that, modulate.
  constexpr size_t kMostTints = 32;
  // Alpha is not part of the key, so two tints differing only there would share a copy; the mesh
  // path passes only colours with alpha 255. A grey of 96 gives the key 0x606060.
  const uint32_t key = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
  // Looked up before the budget is checked, so a copy made in an earlier frame is used even when
  // this frame has no copies left.
  if (auto it = c.tinted.find(key); it != c.tinted.end()) return it->second;
  // A GPU modulates as fast as it copies; and a frame makes only its share of copies, the rest
  // modulated until a later frame has made theirs, so a level's first frame is not held up.
  if (!software_ || copies_left_ <= 0) return nullptr;
  auto source = c.source.lock();
  // Tints are not evicted one by one: once a texture has 32, further colours are modulated until
  // the texture is uploaded again and its set starts empty.
  if (!c.opaque || !source || c.tinted.size() >= kMostTints) return nullptr;
  int tw = 0, th = 0;
  // The size is taken from the uploaded texture and not from the source, so the copy is tiled the
  // same way and uv worked out for the base texture fit it unchanged.
  SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
  SDL_Texture* t = TintedCopy(*source, tw, th, color, false);
  if (!t) return nullptr;
  --copies_left_;
  c.tinted[key] = t;
  // Upright needs this to rebuild the copy from its source. It keeps a pointer to the cache entry,
  // so the entry must stay at its address as long as the tinted copy is listed; DestroyVariants
  // removes both together.
  tint_origin_[t] = {&c, color};
  return t;
}

// Returns the flipped twin of a tinted copy, made on first use and then found under the tinted
// texture's pointer. It draws on the same per-frame budget as Tinted. Null means the budget is
// spent, the texture is not a tinted copy, its source is gone or SDL failed.
SDL_Texture* SdlSceneRenderer::Upright(SDL_Texture* tinted) {
  if (auto it = upright_.find(tinted); it != upright_.end()) return it->second;
  if (copies_left_ <= 0) return nullptr;
  const auto origin = tint_origin_.find(tinted);
  if (origin == tint_origin_.end()) return nullptr;
  auto source = origin->second.cache->source.lock();
  if (!source) return nullptr;
  int tw = 0, th = 0;
  SDL_QueryTexture(tinted, nullptr, nullptr, &tw, &th);
  SDL_Texture* t = TintedCopy(*source, tw, th, origin->second.color, true);
  if (!t) return nullptr;
  --copies_left_;
  upright_[tinted] = t;
  return t;
}

// Returns the cache entry for a texture, uploading it when it is new, its version has changed, its
// source object has gone or it has too few repeats. Null for a missing or empty texture or a
// failed upload. The entry may hold more repeats than were asked for, so a caller that turns
// pixels into uv must multiply the texture's size by the entry's tiles.
SdlSceneRenderer::CachedTexture* SdlSceneRenderer::Upload(const std::shared_ptr<Texture2D>& texture,
                                                          bool tiled) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  const int w = texture->width(), h = texture->height();
  // Both sides must fit: 256 x 256 gets four repeats each way, while 300 x 64 gets one and its uv
  // are clamped to a single copy.
  const int tiles = tiled && w <= kTileUpTo && h <= kTileUpTo ? kTiles : 1;
  CachedTexture& c = textures_[texture->id()];
  // A tiled upload also serves a request for an untiled one, but not the other way round. Without
  // that, a texture used by both a mesh and a sprite would be made again each time the two
  // alternate.
  if (c.texture && c.version == texture->version() && !c.source.expired() && c.tiles >= tiles)
    return &c;
  // Triangles of this frame may still name the old copies: they go once the frame is drawn.
  texture_blend_.erase(c.texture);
  DestroyVariants(c);
  if (c.texture) {
    retired_.push_back(c.texture);
    ++textures_destroyed_;
  }
  c.tiles = tiles;
  const int tw = w * c.tiles, th = h * c.tiles;
  // The software renderer's streaming textures hand out their own pixels to write into; a GPU's
  // static ones take a copy.
  c.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                        software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, tw, th);
  // The entry keeps a null texture, so the test above fails on the next call and the upload is
  // tried again.
  if (!c.texture) {
    Log::Error("[SdlSceneRenderer] texture {} cannot be made: {}", texture->name(), SDL_GetError());
    return nullptr;
  }
  // Rows go up in the same order as uv's v, so v needs no flip.
  const auto& src = texture->pixels();
  // Serves both ways of uploading, whose pitch may differ: a locked texture brings its own, the
  // plain buffer is packed. Rows past the first tile copy finished rows, and only the first h rows
  // read the source.
  const auto fill = [&](uint8_t* px, size_t pitch) {
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    for (int y = 0; y < th; ++y) {
      uint8_t* out = px + static_cast<size_t>(y) * pitch;
      if (y >= h) {
        std::memcpy(out, px + static_cast<size_t>(y - h) * pitch, static_cast<size_t>(tw) * 4);
        continue;
      }
      for (int tx = 0; tx < c.tiles; ++tx)
        std::memcpy(out + static_cast<size_t>(tx) * row_bytes,
                    src.data() + static_cast<size_t>(y) * row_bytes, row_bytes);
    }
  };
  void* locked = nullptr;
  int pitch = 0;
  // When locking fails, a streaming texture still takes the second path, since SDL_UpdateTexture
  // accepts it too.
  if (software_ && SDL_LockTexture(c.texture, nullptr, &locked, &pitch) == 0) {
    fill(static_cast<uint8_t*>(locked), static_cast<size_t>(pitch));
    SDL_UnlockTexture(c.texture);
  } else {
    std::vector<uint8_t> pixels(static_cast<size_t>(tw) * th * 4);
    fill(pixels.data(), static_cast<size_t>(tw) * 4);
    SDL_UpdateTexture(c.texture, nullptr, pixels.data(), tw * 4);
  }
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
  bool opaque = true;
  // Looks at the alpha byte of each pixel and stops at the first that is not 255. One see-through
  // pixel is enough to mark the texture as blended and to rule out tinted copies, which would lose
  // its alpha.
  for (size_t i = 3; i < src.size() && opaque; i += 4) opaque = src[i] == 255;
  texture_blend_[c.texture] = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  c.opaque = opaque;
  c.version = texture->version();
  c.source = texture;
  return &c;
}

// Returns a twin of the texture that adds its colour to what lies below. SDL keeps the blend mode
// on the texture, so a separate one lets normal and additive pictures of the same image appear in
// one frame. If the source is gone or the twin cannot be made, the normal texture stands in.
SDL_Texture* SdlSceneRenderer::Additive(CachedTexture& c) {
  if (c.additive || !c.texture) return c.additive ? c.additive : c.texture;
  auto source = c.source.lock();
  if (!source) return c.texture;
  int tw = 0, th = 0;
  SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
  c.additive =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (!c.additive) return c.texture;
  std::vector<uint8_t> tiled(static_cast<size_t>(tw) * th * 4);
  const int w = source->width(), h = source->height();
  // The twin has the base texture's tiled size, which is a whole multiple of the source's, so each
  // copied row ends exactly at the edge and the base texture's uv stay valid.
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; x += w)
      std::copy_n(source->pixels().data() + static_cast<size_t>(y % h) * w * 4,
                  static_cast<size_t>(w) * 4, tiled.data() + (static_cast<size_t>(y) * tw + x) * 4);
  SDL_UpdateTexture(c.additive, nullptr, tiled.data(), tw * 4);
  SDL_SetTextureBlendMode(c.additive, SDL_BLENDMODE_ADD);
  texture_blend_[c.additive] = SDL_BLENDMODE_ADD;
  SDL_SetTextureScaleMode(c.additive, SDL_ScaleModeLinear);
  return c.additive;
}

// Draws one frame from back to front: CollectObject turns the scene into triangles, DrawTriangles
// puts them on screen, then come the camera's flash, the interface and the overlay text. Each
// covers what came before, so the order decides what the flash tints and what stays readable.
void SdlSceneRenderer::Draw(Engine& engine, UiSystem* ui, const SDL_Rect& viewport) {
  stats_ = {};
  text_.UseFontFolder(engine.resources().root() / "fonts");
  // With no SDL viewport set, coordinates count from the corner of the whole output. The clip
  // rectangle alone keeps drawing inside `viewport`.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, &viewport);
  Camera* camera = Camera::main();
  const Color bg = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.12f, 1};
  SDL_Color background = ToSdl(bg);
  background.a = 255;
  // Starts from the whole viewport as damaged, so that is what holds unless a later step narrows
  // it.
  layer_damage_.assign(1, viewport);
  copies_left_ = kTintCopiesPerFrame;
  // Textures retired during the last frame can go now: its triangles have been drawn and none of
  // this frame's have been collected. Doing this after collection could free a texture that a
  // triangle still names.
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
  front_keys_.clear();
  flash_ = {};
  if (!camera) FillOpaque(renderer_, background, viewport);

  if (camera) {
    // Exists only from here until the triangles are drawn. CollectObject reads it without a check,
    // so it must not be called outside that span.
    view_ = std::make_unique<View>();
    view_->view = camera->worldToCameraMatrix();
    view_->right = camera->transform().right();
    view_->up = camera->transform().up();
    view_->camera_position = camera->transform().position();
    const CameraEffects* fx = camera->GetComponent<CameraEffects>();
    if (fx && fx->enabled()) {
      // The view moves by the shake, so the whole world shifts on screen and the interface stays.
      const Vec2 shake = fx->shakeOffset();
      // The shake is multiplied on the left, so it acts in camera space, along the screen's axes,
      // whichever way the camera is turned. The camera position moves the opposite way to match,
      // and vp must be built after both.
      view_->view = Mat4::Translate({-shake.x, -shake.y, 0}) * view_->view;
      view_->camera_position += view_->right * shake.x + view_->up * shake.y;
    }
    view_->vp = camera->projectionMatrix() * view_->view;
    view_->rect = viewport;
    view_->orthographic = camera->orthographic;
    view_->time = engine.clock().time;
    view_->dt = engine.clock().unscaled_delta_time;
    std::vector<Tri> tris;
    tris.reserve(8192);
    for (auto& root : engine.roots())
      if (root->alive() && root->activeInHierarchy())
        CollectObject(*root, tris, camera->cullingMask);
    DrawTriangles(tris, background);
    view_.reset();
    // Painted over the finished world but before the interface, so a flash leaves buttons and
    // texts alone.
    if (fx && fx->enabled() && fx->flashColor().a > 0) {
      const SDL_Color f = ToSdl(fx->flashColor());
      flash_ = f;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
      SDL_RenderFillRect(renderer_, &viewport);
    }
  }
  if (ui)
    DrawUi(*ui, viewport);
  else
    interface_valid_ = false;  // kept pixels are only good for the very next frame
  if (!overlayText.empty())
    DrawText(overlayText, 16, true, {1, 1, 0.3f, 1},
             {static_cast<float>(viewport.x + 6), static_cast<float>(viewport.y + 4), 400, 22}, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.EndFrame();
}

namespace {

// Light on a vertex. Meshes whose normals follow their surface (spheres, flat fronts) get the key
// light with a highlight; meshes whose normals point at a light instead (the soil's bevel walls
// carry the direction towards their light point) are lit by how squarely the wall faces it.
float Shade(Vec3 normal, Vec3 face_normal, bool has_normals) {
  // Missing or near-zero normals mean unlit: the colour passes through as it is. This also avoids
  // normalising a zero vector.
  if (!has_normals || Len2(normal) < 1e-8f) return 1.0f;
  const Vec3 n = normal.normalized();
  // The absolute value makes the test independent of which side the normal points to. Above 0.5
  // means within 60 degrees of the face, which counts as a normal that follows the surface.
  const float along = std::fabs(Vec3::Dot(n, face_normal));
  if (along > 0.5f) {
    const float d = std::max(0.0f, Vec3::Dot(n, kLight));
    // Facing away from the light leaves 0.35. Facing it squarely would give 0.35 + 0.75 + 0.35 =
    // 1.45, capped at 1.25. The 24th power keeps the highlight narrow: at d = 0.9 it adds only
    // about 0.03.
    return std::min(1.25f, 0.35f + 0.75f * d + 0.35f * std::pow(d, 24.0f));
  }
  // Here the product is at most 0.5, so the result runs from 0.45 for a wall edge-on to its light
  // direction up to 0.835.
  return 0.45f + 0.55f * std::fabs(Vec3::Dot(face_normal, n)) * 1.4f;
}

}  // namespace

// Adds the triangles of one object and then of its children to `out`, parents first. The
// components' own transforms already give world positions, so no matrix is handed down. It also
// moves trail state forward, so it should run once per object and frame.
void SdlSceneRenderer::CollectObject(const GameObject& o, std::vector<Tri>& out, int mask) {
  if (!o.activeInHierarchy()) return;
  // The mask hides this object alone. Its children are still visited at the end and are tested
  // against their own layers, whereas an inactive object ends the whole branch.
  const bool visible = (mask & (1 << (o.layer() & 31))) != 0;
  const Transform& tr = o.transform();
  const View& v = *view_;
  bool has_renderer = false;
  // Set while collecting a kind that moves every frame (see Tri::moving).
  bool moving = false;

  auto emit = [&](const SDL_FPoint p[3], const float depth[3], const SDL_Color c[3],
                  const SDL_FPoint* uv, SDL_Texture* tex, int queue, int order) {
    Tri t;
    // Opaque triangles grow by a third of a pixel around their centre: the software rasteriser
    // leaves hairline cracks along shared edges, which show the backdrop between soil cells.
    const float cx = (p[0].x + p[1].x + p[2].x) / 3.0f, cy = (p[0].y + p[1].y + p[2].y) / 3.0f;
    // Only opaque triangles may overlap their neighbours. Grown transparent ones would blend twice
    // along each shared edge and show it as a line.
    const bool grow = queue < kRenderQueueTransparent;
    for (int i = 0; i < 3; ++i) {
      t.v[i].position = p[i];
      if (grow) {
        const float dx = p[i].x - cx, dy = p[i].y - cy, len = std::sqrt(dx * dx + dy * dy);
        // Moves a corner straight away from the centre: an offset of (3, 4) has length 5 and grows
        // by 0.6 and 0.8 of kGrowPixels. The test avoids dividing by zero when a corner sits on
        // the centre. The uv are not adjusted.
        if (len > 1e-3f) {
          t.v[i].position.x += dx / len * kGrowPixels;
          t.v[i].position.y += dy / len * kGrowPixels;
        }
      }
      t.v[i].color = c[i];
      t.v[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
    }
    // One depth stands for the whole triangle, the mean of its corners.
    t.depth = (depth[0] + depth[1] + depth[2]) / 3.0f;
    t.queue = queue;
    t.order = order;
    t.texture = tex;
    t.moving = moving;
    out.push_back(t);
  };
  // A flat polygon in world space as a fan, one colour per point.
  auto fan = [&](const std::vector<Vec3>& pts, const std::vector<Color>& cols, int queue, int order,
                 float bias) {
    // Expects the points in order around the polygon and at least one colour, since colours are
    // picked by index modulo their count; a single colour therefore paints it all. `bias` shifts
    // only the stored depth, not the place on screen. Four points give two triangles.
    if (pts.size() < 3) return;
    std::vector<SDL_FPoint> sp(pts.size());
    std::vector<float> dp(pts.size());
    // If one point cannot be projected the whole polygon is dropped; nothing is clipped against
    // the camera.
    for (size_t i = 0; i < pts.size(); ++i)
      if (!v.Project(pts[i], sp[i], dp[i])) return;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      const SDL_FPoint p[3] = {sp[0], sp[i], sp[i + 1]};
      const float d[3] = {dp[0] + bias, dp[i] + bias, dp[i + 1] + bias};
      const SDL_Color c[3] = {ToSdl(cols[0]), ToSdl(cols[i % cols.size()]),
                              ToSdl(cols[(i + 1) % cols.size()])};
      emit(p, d, c, nullptr, nullptr, queue, order);
    }
  };
  // A camera-facing square of `size` at a world point.
  auto quad = [&](Vec3 centre, float half, Color color, int queue, int order) {
    // The offsets are along the world's x and y axes, whereas disc uses the camera's right and up.
    fan({centre + Vec3{-half, -half, 0}, centre + Vec3{half, -half, 0},
         centre + Vec3{half, half, 0}, centre + Vec3{-half, half, 0}},
        {color}, queue, order, 0);
  };
  // A textured screen quad (corners around it, uv likewise) at one depth, as it is: pictures
  // with soft edges need no growing against cracks.
  auto picture = [&](const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c, float depth,
                     SDL_Texture* tex, int queue, int order) {
    // Splits the quad into corners 0, 1, 2 and 0, 2, 3, so the corners must be given in order
    // around it. It bypasses emit and with it the growing.
    for (int k : {1, 2}) {
      Tri t;
      const int idx[3] = {0, k, k + 1};
      for (int j = 0; j < 3; ++j) t.v[j] = {p[idx[j]], c, uv[idx[j]]};
      t.depth = depth;
      t.queue = queue;
      t.order = order;
      t.texture = tex;
      t.moving = moving;
      out.push_back(t);
    }
  };
  // A picture of the disc atlas facing the camera: `radius` is the disc's, in world units.
  auto disc = [&](Vec3 centre, float radius, DiscAtlas::Picture what, Color c, bool additive,
                  int queue, int order) {
    CachedTexture* at = Upload(discs_.texture());
    if (!at || radius <= 0) return;
    const float reach = DiscAtlas::Reach(what) * radius;
    const Vec3 corners[4] = {
        centre - v.right * reach - v.up * reach, centre + v.right * reach - v.up * reach,
        centre + v.right * reach + v.up * reach, centre - v.right * reach + v.up * reach};
    SDL_FPoint sp[4];
    float dp[4], depth = 0;
    SDL_FPoint mid;
    // The centre supplies the depth for both triangles, so the two halves of a picture cannot be
    // sorted apart.
    if (!v.Project(centre, mid, depth)) return;
    for (int i = 0; i < 4; ++i)
      if (!v.Project(corners[i], sp[i], dp[i])) return;
    // The length of the lower edge on screen, in pixels, lets the atlas choose a picture for the
    // size it will be drawn at.
    const float across = std::hypot(sp[1].x - sp[0].x, sp[1].y - sp[0].y);
    const DiscAtlas::Region region = discs_.Find(what, across);
    const float tw = static_cast<float>(discs_.texture()->width() * at->tiles);
    const float th = static_cast<float>(discs_.texture()->height() * at->tiles);
    const float u0 = region.rect.x / tw, u1 = (region.rect.x + region.rect.width) / tw;
    const float v0 = region.rect.y / th, v1 = (region.rect.y + region.rect.height) / th;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // A disc counts as moving whatever asked for it, balls from the mesh path included. The old
    // value is put back so that later triangles of the same object are not affected.
    const bool was_moving = moving;
    moving = true;
    picture(sp, uv, ToSdl(c), depth, additive ? Additive(*at) : at->texture, queue, order);
    moving = was_moving;
  };

  if (visible) {
    for (auto& comp : o.components()) {
      if (!comp || !comp->alive()) continue;
      auto* r = dynamic_cast<Renderer*>(comp.get());
      if (!r) continue;
      // Set even for a disabled renderer, so switching off an object's picture does not bring up
      // its bare collider below.
      has_renderer = true;
      if (!r->enabled()) continue;
      std::shared_ptr<Material> mat = r->sharedMaterial();
      const MaterialPropertyBlock& block = r->propertyBlock();
      // The per-object property block wins over the shared material, and white is the last resort.
      // The texture is chosen in the same order.
      Color color = block.HasColor("_Color") ? block.GetColor("_Color")
                                             : (mat ? mat->color() : Color::White());
      std::shared_ptr<Texture2D> tex = block.GetTexture("_MainTex");
      if (!tex && mat) tex = mat->mainTexture();
      const int queue = mat && mat->renderQueue() >= 0 ? mat->renderQueue() : kRenderQueueGeometry;
      const int order = r->sortingOrder;
      moving = dynamic_cast<WorldText*>(r) || dynamic_cast<LineRenderer*>(r) ||
               dynamic_cast<TrailRenderer*>(r);

      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        (void)mr;
        auto* mf = o.GetComponent<MeshFilter>();
        if (!mf || !mf->sharedMesh) continue;
        const Mesh& mesh = *mf->sharedMesh;
        const auto& verts = mesh.vertices();
        const auto& tris = mesh.triangles();
        if (verts.empty() || tris.empty()) continue;
        const Mat4 model = Mat4::TRS(tr.position(), tr.rotation(), tr.lossyScale());
        // Normals, uv and colours are used only when there is exactly one per vertex. This is what
        // makes indexing them with a vertex number valid further down.
        const bool has_n = mesh.normals().size() == verts.size();
        const bool has_uv = mesh.uv().size() == verts.size();
        const bool has_c = mesh.colors().size() == verts.size();
        const bool gradient = (mat && mat->HasColor("_TopColor")) || block.HasColor("_TopColor");
        Color top, bottom;
        float y0 = 0, y1 = 1;
        if (gradient) {
          top = block.HasColor("_TopColor") ? block.GetColor("_TopColor")
                                            : mat->GetColor("_TopColor");
          bottom = block.HasColor("_BottomColor") ? block.GetColor("_BottomColor")
                                                  : (mat ? mat->GetColor("_BottomColor") : top);
          // Taken in the mesh's own space, so the gradient turns and scales with the object.
          y0 = mesh.bounds().min().y;
          y1 = mesh.bounds().max().y;
        }
        if (!tex && !gradient && !has_c && IsUnitSphere(mesh)) {
          // A ball: seen from the front a sphere is a disc, so the shaded disc picture stands in
          // for its 960 triangles, with its highlight on top.
          const Vec3 sc = tr.lossyScale();
          // A unit sphere has a radius of 0.5. With uneven scaling the larger of x and y decides,
          // so the ball stays round on screen.
          const float radius = 0.5f * std::max(std::fabs(sc.x), std::fabs(sc.y));
          const auto& floats = block.floats();
          const auto gloss_it = floats.find("_Glossiness");
          const float gloss =
              gloss_it != floats.end()
                  ? gloss_it->second
                  : (mat && mat->HasFloat("_Glossiness") ? mat->GetFloat("_Glossiness") : 0.5f);
          disc(tr.position(), radius, DiscAtlas::Picture::Ball, color, false, queue, order);
          // Shares the ball's place, depth, queue and order and is added right after it. The gloss
          // sets only its opacity: the default of 0.5 gives 0.45 + 0.275 = 0.725 of the ball's
          // alpha.
          disc(tr.position(), radius, DiscAtlas::Picture::BallHighlight,
               {1, 1, 1, color.a * std::clamp(0.45f + 0.55f * gloss, 0.0f, 1.0f)}, false, queue,
               order);
          continue;
        }
        if (!tex && gradient && !has_c && verts.size() == 4) {
          // A backdrop quad: bands of one colour each, which the software renderer fills
          // several times faster than colours it must blend across every pixel. Bands a few
          // pixels tall and one step of 255 apart show no steps.
          constexpr int kBands = 48;
          const float x0 = mesh.bounds().min().x, x1 = mesh.bounds().max().x;
          const float z = mesh.bounds().center.z;
          // One normal and one shade serve the whole quad, which keeps each band a single colour.
          // The bands are built from the mesh's bounds at their centre z, so the four vertices
          // must form a flat rectangle along the mesh's own x and y.
          const Vec3 n = has_n ? model.MultiplyVector(mesh.normals()[0]) : Vec3{};
          const Vec3 fn = model.MultiplyVector({0, 0, -1}).normalized();
          const float shade = Shade(n, fn, has_n);
          for (int k = 0; k < kBands; ++k) {
            const float t0 = static_cast<float>(k) / kBands,
                        t1 = static_cast<float>(k + 1) / kBands;
            const float ya = y0 + (y1 - y0) * t0, yb = y0 + (y1 - y0) * t1;
            // Each band takes the gradient at its middle: band 0 runs from 0 to 1/48 and is
            // sampled at about 0.01.
            const Color c = Scale(Mul(color, Lerp(bottom, top, (t0 + t1) * 0.5f)), shade);
            fan({model.MultiplyPoint3x4({x0, ya, z}), model.MultiplyPoint3x4({x1, ya, z}),
                 model.MultiplyPoint3x4({x1, yb, z}), model.MultiplyPoint3x4({x0, yb, z})},
                {c}, queue, order, 0);
          }
          continue;
        }
        CachedTexture* ct = Upload(tex, true);
        std::vector<SDL_FPoint> sp(verts.size());
        std::vector<float> dp(verts.size());
        std::vector<Vec3> wp(verts.size());
        std::vector<char> ok(verts.size());
        // Each vertex is projected once and shared by its triangles. Those that fail are only
        // marked here, and a triangle using one is dropped whole in the next loop.
        for (size_t i = 0; i < verts.size(); ++i) {
          wp[i] = model.MultiplyPoint3x4(verts[i]);
          ok[i] = v.Project(wp[i], sp[i], dp[i]);
        }
        const size_t first_tri = out.size();
        for (size_t k = 0; k + 2 < tris.size(); k += 3) {
          const int a = tris[k], b = tris[k + 1], c = tris[k + 2];
          if (!ok[a] || !ok[b] || !ok[c]) continue;
          Vec3 fn = Vec3::Cross(wp[b] - wp[a], wp[c] - wp[a]);
          // The cross product's length is twice the triangle's area; near zero there is no
          // direction to normalise and nothing to see.
          if (Len2(fn) < 1e-12f) continue;
          fn = fn.normalized();
          // Face normal turned towards the camera.
          const Vec3 to_cam = v.orthographic ? Vec3{0, 0, -1} : (v.camera_position - wp[a]);
          // Triangles of either winding are kept and lit alike, since none are culled for facing
          // away.
          if (Vec3::Dot(fn, to_cam) < 0) fn = -fn;
          const int idx[3] = {a, b, c};
          SDL_FPoint p[3], uv[3];
          float d[3];
          SDL_Color col[3];
          float umin = 1e30f, vmin = 1e30f;
          // The smallest uv of this triangle is needed before the corners are handled, because all
          // three must be shifted by the same whole number.
          if (has_uv && ct)
            for (int i : idx) {
              umin = std::min(umin, mesh.uv()[i].x);
              vmin = std::min(vmin, mesh.uv()[i].y);
            }
          for (int j = 0; j < 3; ++j) {
            const int i = idx[j];
            p[j] = sp[i];
            d[j] = dp[i];
            Color cc = color;
            if (gradient) {
              // A mesh with no height would divide by zero, so it takes the colour halfway up.
              const float t = y1 > y0 ? (verts[i].y - y0) / (y1 - y0) : 0.5f;
              cc = Mul(cc, Lerp(bottom, top, std::clamp(t, 0.0f, 1.0f)));
            }
            if (has_c) cc = Mul(cc, mesh.colors()[i]);
            const Vec3 n = has_n ? model.MultiplyVector(mesh.normals()[i]) : Vec3{};
            cc = Scale(cc, Shade(n, fn, has_n));
            col[j] = ToSdl(cc);
            if (has_uv && ct) {
              const float tiles = static_cast<float>(ct->tiles);
              // Taking off whole repeats changes nothing in a repeating texture and brings the
              // triangle into the first tiles. With four tiles, u from 5.2 to 6.1 loses 5 and is
              // divided by 4, giving 0.05 to 0.275. An untiled texture is not shifted, only
              // clamped.
              const float fu = ct->tiles > 1 ? std::floor(umin) : 0.0f;
              const float fv = ct->tiles > 1 ? std::floor(vmin) : 0.0f;
              uv[j] = {std::clamp((mesh.uv()[i].x - fu) / tiles, 0.0f, 1.0f),
                       std::clamp((mesh.uv()[i].y - fv) / tiles, 0.0f, 1.0f)};
            }
          }
          SDL_Texture* tri_tex = has_uv && ct ? ct->texture : nullptr;
          const SDL_Color white{255, 255, 255, 255};
          auto same = [](SDL_Color x, SDL_Color y) {
            return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
          };
          SDL_Color flat = col[0];
          bool uniform = same(col[0], col[1]) && same(col[1], col[2]);
          // All three corners must be opaque and without hue. A coloured gradient fails and keeps
          // its smooth corner colours.
          const bool grey = [&] {
            for (const SDL_Color& cc : col)
              if (cc.r != cc.g || cc.g != cc.b || cc.a != 255) return false;
            return true;
          }();
          if (tri_tex && !uniform && grey) {
            // Lit walls of textured soil: one grey per triangle, in steps too fine to see on
            // walls a few pixels wide, so the triangle takes the fast tinted path too.
            const int mean = (col[0].r + col[1].r + col[2].r) / 3;
            const auto level =
                static_cast<Uint8>(std::min(255, (mean + kGreyStep / 2) / kGreyStep * kGreyStep));
            flat = {level, level, level, 255};
            uniform = true;
          }
          // White needs no copy, as the base texture already looks right, and a see-through colour
          // cannot use one, since the copies are fully opaque.
          if (tri_tex && uniform && flat.a == 255 && !same(flat, white)) {
            // The corners turn white only once the copy exists, or the tint would be applied
            // twice. Without a copy they keep their own colours, not the rounded grey, and the
            // triangle is modulated.
            if (SDL_Texture* tinted = Tinted(*ct, flat)) {
              tri_tex = tinted;
              for (auto& cc : col) cc = white;
            }
          }
          emit(p, d, col, tri_tex ? uv : nullptr, tri_tex, queue, order);
        }
        // Holds only when a four-vertex mesh gave exactly two triangles, neither dropped as
        // unprojectable or flat. The corners passed are the projected ones, before emit grew them.
        if (verts.size() == 4 && out.size() == first_tri + 2)
          AsScreenRectangle(sp.data(), out[first_tri], out[first_tri + 1]);
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
        if (!sr->sprite || !sr->sprite->texture) continue;
        const Sprite& s = *sr->sprite;
        CachedTexture* ct = Upload(s.texture);
        if (!ct) continue;
        const Vec2 size = s.worldSize();
        const Vec3 sc = tr.lossyScale();
        // The pivot is a fraction of the sprite's size that lands on the object's position: a
        // pivot of 0.5 on a width of 2 spans -1 to 1.
        const float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
        const float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
        const Mat4 model = Mat4::TRS(tr.position(), tr.rotation(), sc);
        // The entry may be tiled because a mesh uses the same texture. A 64 pixel texture is then
        // 256 wide, and dividing by that keeps the sprite's rectangle inside the first copy.
        const float tw = static_cast<float>(s.texture->width() * ct->tiles);
        const float th = static_cast<float>(s.texture->height() * ct->tiles);
        float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
        float v0 = s.rect.y / th, v1 = (s.rect.y + s.rect.height) / th;
        // Flipping swaps the uv and leaves the corners, so the sprite mirrors within its own
        // rectangle and its pivot does not move it.
        if (sr->flipX) std::swap(u0, u1);
        if (sr->flipY) std::swap(v0, v1);
        const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_FPoint sp[4];
        float dp[4];
        bool all = true;
        for (int i = 0; i < 4; ++i)
          all = all && v.Project(model.MultiplyPoint3x4(corners[i]), sp[i], dp[i]);
        if (!all) continue;
        const SDL_Color c = ToSdl(Mul(color, sr->color));
        const SDL_Color cs[3] = {c, c, c};
        for (int k : {1, 2}) {
          const SDL_FPoint p[3] = {sp[0], sp[k], sp[k + 1]};
          const SDL_FPoint uv[3] = {uvs[0], uvs[k], uvs[k + 1]};
          const float d[3] = {dp[0], dp[k], dp[k + 1]};
          emit(p, d, cs, uv, ct->texture, queue, order);
        }
      } else if (auto* wt = dynamic_cast<WorldText*>(r)) {
        // Without a queue of its own, text is drawn as transparent, since its glyph edges need
        // blending with what is behind them.
        const int text_queue = mat && mat->renderQueue() >= 0 ? queue : kRenderQueueTransparent;
        SDL_FPoint at, top;
        float depth = 0, top_depth = 0;
        // Projects the object's position and a point one font size above it along the camera's up;
        // their distance on screen is the font size in pixels.
        if (!v.Project(tr.position(), at, depth) ||
            !v.Project(tr.position() + v.up * wt->fontSize, top, top_depth))
          continue;
        const float pixels = std::hypot(top.x - at.x, top.y - at.y);
        const Color fill = Mul(color, wt->color);
        // Smaller than this nobody reads it, and fonts under 4 pixels do not render.
        if (pixels < 4 || fill.a <= 0) continue;
        TextLook look;
        look.pixels = static_cast<int>(std::lround(pixels));
        look.bold = wt->bold;
        // The outline width is a fraction of the font size: 0.1 at 30 pixels gives an outline of
        // 3.
        look.outline = static_cast<int>(std::lround(std::max(0.0f, wt->outlineWidth) * pixels));
        // The look is requested at full opacity and the fade goes into the corner colour at the
        // end, so a text that fades keeps asking for the same look.
        look.fill = {fill.r, fill.g, fill.b, 1};
        look.outlineColor = {wt->outlineColor.r, wt->outlineColor.g, wt->outlineColor.b, 1};
        const SdlTextCache::Text* text = text_.Get(wt->text, look);
        if (!text) continue;
        const float w = static_cast<float>(text->w), h = static_cast<float>(text->h);
        // The text is placed at its texture's own pixel size and level on screen, without the
        // object's rotation. Screen y grows downwards, so an anchor of 0.5 puts the bottom edge
        // half a height below the point.
        const float left = at.x - wt->anchor.x * w, bottom = at.y + wt->anchor.y * h;
        const SDL_FPoint p[4] = {
            {left, bottom}, {left + w, bottom}, {left + w, bottom - h}, {left, bottom - h}};
        // Text textures come from SDL surfaces, top row first.
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        picture(p, uv, ToSdl({1, 1, 1, fill.a}), depth, text->texture, text_queue, order);
      } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
        // A copy, because the points may be moved into world space and the first one repeated to
        // close a loop.
        std::vector<Vec3> pts = lr->positions();
        if (!lr->useWorldSpace)
          for (auto& p : pts) p = tr.TransformPoint(p);
        if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          // Width and colour follow the point's index, not the distance along the line. The loop
          // runs only with two or more points, so the divisor is at least 1.
          const float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
          const float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
          const float w0 =
              (lr->startWidth + (lr->endWidth - lr->startWidth) * t0) * lr->widthMultiplier * 0.5f;
          const float w1 =
              (lr->startWidth + (lr->endWidth - lr->startWidth) * t1) * lr->widthMultiplier * 0.5f;
          Vec3 dir = pts[i + 1] - pts[i];
          // Two points in the same place have no direction, and normalising would divide by zero.
          // The segment is left out and its neighbours still meet there.
          if (Len2(dir) < 1e-10f) continue;
          dir = dir.normalized();
          // A quarter turn of the direction in the xy plane: a segment along x widens along y.
          // Each segment is its own four-cornered piece, moved slightly in depth by the bias.
          const Vec3 side{-dir.y, dir.x, 0};
          const Color c0 = Mul(color, Lerp(lr->startColor, lr->endColor, t0));
          const Color c1 = Mul(color, Lerp(lr->startColor, lr->endColor, t1));
          fan({pts[i] - side * w0, pts[i + 1] - side * w1, pts[i + 1] + side * w1,
               pts[i] + side * w0},
              {c0, c1, c1, c0}, queue, order, -0.01f);
        }
      } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
        // Trails keep their points between frames under the component's id; the first visit
        // creates an empty entry.
        TrailState& st = trails_[trail->id()];
        // The component only counts its clears. A count that differs from the one stored means the
        // old points must go before a new one is added.
        if (st.clear_count != trail->clearCount()) {
          st.points.clear();
          st.clear_count = trail->clearCount();
        }
        const Vec3 here = tr.position();
        // A new point needs enough distance from the last stored one, so an object at rest adds
        // none and its trail shortens as the old points expire.
        if (trail->emitting && (st.points.empty() || (st.points.back().first - here).length() >=
                                                         trail->minVertexDistance))
          st.points.emplace_back(here, v.time);
        // Points are added at the back with rising times, so the oldest is at the front and the
        // loop can stop at the first one still young enough.
        while (!st.points.empty() && v.time - st.points.front().second > trail->time)
          st.points.pop_front();
        for (size_t i = 0; i + 1 < st.points.size(); ++i) {
          // The age as a fraction of the trail's time: half a second in a two second trail gives
          // 0.25. The floor of 0.001 avoids dividing by zero.
          const float a0 =
              static_cast<float>((v.time - st.points[i].second) / std::max(1e-3f, trail->time));
          const float a1 =
              static_cast<float>((v.time - st.points[i + 1].second) / std::max(1e-3f, trail->time));
          Vec3 dir = st.points[i + 1].first - st.points[i].first;
          if (Len2(dir) < 1e-10f) continue;
          dir = dir.normalized();
          const Vec3 side{-dir.y, dir.x, 0};
          // Newest points wear the start width and colour.
          const float w0 = (trail->startWidth + (trail->endWidth - trail->startWidth) * a0) * 0.5f;
          const float w1 = (trail->startWidth + (trail->endWidth - trail->startWidth) * a1) * 0.5f;
          const Color c0 = Mul(color, Lerp(trail->startColor, trail->endColor, a0));
          const Color c1 = Mul(color, Lerp(trail->startColor, trail->endColor, a1));
          const Vec3 p0 = st.points[i].first, p1 = st.points[i + 1].first;
          fan({p0 - side * w0, p1 - side * w1, p1 + side * w1, p0 + side * w0}, {c0, c1, c1, c0},
              queue, order, -0.01f);
        }
      }
    }

    // Particle effects: a burst, worked out from the effect's own clock so it needs no state.
    if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->enabled() && ps->isPlaying()) {
      moving = true;
      // The object's name picks the style; leaving off the first letter matches it with either
      // capital or small c.
      const bool confetti = o.name().find("onfetti") != std::string::npos;
      const int n = std::clamp(ps->maxParticles, 0, confetti ? 80 : 40);
      float t = ps->time();
      // A loop lasts the longer of the two times, so no particle is cut off: with a duration of 1
      // and a lifetime of 3, a clock of 7 shows the burst at 1.
      if (ps->loop && ps->duration > 0) t = std::fmod(t, std::max(ps->duration, ps->startLifetime));
      const Vec3 origin = tr.position();
      static const Color palette[] = {{1, 0.3f, 0.3f, 1},
                                      {1, 0.85f, 0.2f, 1},
                                      {0.3f, 0.8f, 1, 1},
                                      {0.5f, 1, 0.4f, 1},
                                      {1, 0.5f, 0.9f, 1}};
      for (int i = 0; i < n; ++i) {
        const uint32_t h = Hash(ps->id(), static_cast<uint32_t>(i));
        // Each particle lives between 60 and 100 percent of the start lifetime, so the burst thins
        // out gradually. Shifting the hash gives life and speed other values than the angle.
        const float life = ps->startLifetime * (0.6f + 0.4f * Unit(h >> 3));
        if (t > life) continue;
        const float ang = Unit(h) * 2 * kPi;
        const float speed = ps->startSpeed * (0.4f + 0.6f * Unit(h >> 7));
        const float g = confetti ? 4.0f : 9.81f;
        // Confetti gets its own speed added upwards, so its vertical speed lies between zero and
        // twice that and none starts downwards.
        const Vec3 vel{std::cos(ang) * speed, std::sin(ang) * speed + (confetti ? speed : 0), 0};
        // The position follows directly from the start, speed and gravity at time t, so skipped
        // frames do not alter the path. The small negative z brings it in front of its object,
        // towards the camera.
        const Vec3 p = origin + vel * t + Vec3{0, -0.5f * g * t * t, -0.2f};
        Color c = confetti ? palette[h % 5] : ps->startColor;
        c.a *= 1.0f - t / life;
        // The size shrinks to half by the end of the particle's life while the alpha above reaches
        // zero.
        const float half =
            ps->startSize * 0.5f * (confetti ? 0.6f : 1.0f) * (1.0f - 0.5f * t / life);
        // Confetti is paper; everything else (dust, sparks, stars) is a soft glow, a little
        // wider than the square it replaces since its edge fades out.
        if (confetti)
          quad(p, half, c, kRenderQueueTransparent, 0);
        else
          disc(p, half * 1.4f, DiscAtlas::Picture::SoftDot, c, ps->additive,
               kRenderQueueTransparent, 0);
      }
    }

    // Level pieces without any picture yet: their colliders, so the level can be played.
    moving = false;
    if (!has_renderer) {
      for (auto& comp : o.components()) {
        auto* col = dynamic_cast<Collider2D*>(comp.get());
        // Triggers are left out because they block nothing; showing them would look like solid
        // ground.
        if (!col || !col->alive() || !col->enabled() || col->isTrigger()) continue;
        const Color base = bareColliderColor ? bareColliderColor(o) : Color{0.75f, 0.72f, 0.68f, 1};
        const Vec3 sc = tr.lossyScale();
        const Vec2 off = col->offset();
        if (auto* cc = dynamic_cast<CircleCollider2D*>(col)) {
          // Uses the larger of the two scales, so the circle stays round under uneven scaling.
          const float rad = cc->radius() * std::max(std::fabs(sc.x), std::fabs(sc.y));
          const Vec3 c = tr.TransformPoint({off.x, off.y, 0});
          // A lit ball: bright towards the light, dark at the rim.
          std::vector<Vec3> pts{c + Vec3{-0.3f * rad, 0.3f * rad, -rad}};
          std::vector<Color> cols{Scale(base, 1.25f)};
          const int seg = 18;
          // Runs one step past the last so the first rim point is repeated and the fan closes: a
          // centre and 19 rim points make 18 triangles.
          for (int s = 0; s <= seg; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / seg;
            const Vec3 dir{std::cos(a), std::sin(a), 0};
            pts.push_back(c + dir * rad);
            // The rim varies from 0.55 to 0.8 of the base colour, brightest at the upper left,
            // against 1.25 at the raised point off centre.
            cols.push_back(
                Scale(base, 0.55f + 0.25f * std::max(0.0f, Vec3::Dot(dir, {-0.6f, 0.8f, 0}))));
          }
          fan(pts, cols, kRenderQueueGeometry, 0, 0);
        } else if (auto* bc = dynamic_cast<BoxCollider2D*>(col)) {
          const Vec2 hs = bc->size() * 0.5f;
          // Each corner goes through the transform separately, so a turned or scaled box comes out
          // right. The two upper corners are 15 percent brighter.
          fan({tr.TransformPoint({off.x - hs.x, off.y - hs.y, 0}),
               tr.TransformPoint({off.x + hs.x, off.y - hs.y, 0}),
               tr.TransformPoint({off.x + hs.x, off.y + hs.y, 0}),
               tr.TransformPoint({off.x - hs.x, off.y + hs.y, 0})},
              {base, base, Scale(base, 1.15f), Scale(base, 1.15f)}, kRenderQueueGeometry, 0, 0);
        } else if (auto* pc = dynamic_cast<PolygonCollider2D*>(col)) {
          // Each path becomes a fan of its own from its first point; one with fewer than three
          // points draws nothing.
          for (int k = 0; k < pc->pathCount(); ++k) {
            std::vector<Vec3> pts;
            for (Vec2 q : pc->GetPath(k))
              pts.push_back(tr.TransformPoint({q.x + off.x, q.y + off.y, 0}));
            fan(pts, {base}, kRenderQueueGeometry, 0, 0);
          }
        }
      }
    }
  }
  // Outside the visibility test on purpose of the mask's rule: a child on a shown layer appears
  // even when its parent's layer is hidden.
  for (auto& child : o.children())
    if (child->alive()) CollectObject(*child, out, mask);
}

}  // namespace engine
