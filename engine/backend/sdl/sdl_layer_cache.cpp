#include "engine/backend/sdl/sdl_layer_cache.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Boxes closer than this are drawn as one rectangle: each rectangle costs a pass over the layer.
constexpr int kMergeGap = 24;
// More rectangles than this become their bounding box.
constexpr size_t kMostRectangles = 12;
// Damage over this share of the viewport is drawn as the whole frame.
constexpr double kMostShare = 0.6;

SDL_Rect Grown(const SDL_Rect& r, int by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

}  // namespace

SdlLayerCache::SdlLayerCache(SDL_Renderer* renderer, Uint32 format)
    : renderer_(renderer), format_(format) {}

SdlLayerCache::~SdlLayerCache() {
  if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* SdlLayerCache::Target(const SDL_Rect& viewport) {
  // As large as the output up to the viewport's far corner, so the layer is drawn at the same
  // pixel positions as the frame and copied across unmoved.
  const int w = viewport.x + viewport.w, h = viewport.y + viewport.h;
  if (w <= 0 || h <= 0 || viewport.x < 0 || viewport.y < 0) return nullptr;
  if (texture_ && w == width_ && h == height_) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
  valid_ = false;
  if (!texture_) return nullptr;
  width_ = w;
  height_ = h;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  return texture_;
}

std::vector<SDL_Rect> SdlLayerCache::Damage(const std::vector<LayerTriangle>& layer,
                                            uint64_t settings, const SDL_Rect& viewport) {
  std::vector<SDL_Rect> damage;
  if (!valid_ || settings != settings_) {
    damage.push_back(viewport);
  } else {
    // Most frames keep the layer as it was; a cut changes a few cells in the middle of it.
    const size_t n_old = drawn_.size(), n_new = layer.size();
    size_t head = 0;
    while (head < n_old && head < n_new && drawn_[head].key == layer[head].key) ++head;
    size_t tail = 0;
    while (tail < n_old - head && tail < n_new - head &&
           drawn_[n_old - 1 - tail].key == layer[n_new - 1 - tail].key)
      ++tail;
    if (head + tail < n_old || head + tail < n_new) {
      // Triangles of one frame with no equal in the other are damage; the ones in both must keep
      // their order.
      std::vector<SDL_Rect> boxes;
      std::vector<uint64_t> kept;
      std::unordered_map<uint64_t, int> count;
      for (size_t i = head; i < n_new - tail; ++i) ++count[layer[i].key];
      for (size_t i = head; i < n_old - tail; ++i) {
        auto it = count.find(drawn_[i].key);
        if (it != count.end() && it->second > 0) {
          --it->second;
          kept.push_back(drawn_[i].key);
        } else {
          boxes.push_back(drawn_[i].box);
        }
      }
      count.clear();
      for (size_t i = head; i < n_old - tail; ++i) ++count[drawn_[i].key];
      size_t next_kept = 0;
      bool reordered = false;
      for (size_t i = head; i < n_new - tail && !reordered; ++i) {
        auto it = count.find(layer[i].key);
        if (it != count.end() && it->second > 0) {
          --it->second;
          reordered = next_kept >= kept.size() || kept[next_kept] != layer[i].key;
          ++next_kept;
        } else {
          boxes.push_back(layer[i].box);
        }
      }
      if (reordered)
        damage.push_back(viewport);
      else
        damage = Enclose(Cover(boxes, viewport), layer, viewport);
    }
  }
  drawn_.assign(layer.begin(), layer.end());
  settings_ = settings;
  valid_ = true;
  return damage;
}

std::vector<SDL_Rect> SdlLayerCache::Enclose(std::vector<SDL_Rect> rects,
                                             const std::vector<LayerTriangle>& layer,
                                             const SDL_Rect& viewport) {
  if (rects.size() == 1 && SDL_RectEquals(&rects[0], &viewport)) return rects;
  // SDL's software rasteriser draws a textured or blended triangle that the clip rectangle cuts
  // a little differently from the same triangle drawn whole (through a scratch surface placed at
  // the clipped bounds). So a rectangle grows until each such triangle it touches lies inside
  // it, or is cut only by the viewport's edge, which cuts it in a whole frame too.
  for (SDL_Rect& r : rects) {
    for (bool grew = true; grew;) {
      grew = false;
      for (const LayerTriangle& t : layer) {
        if (!t.uncuttable || !SDL_HasIntersection(&t.box, &r)) continue;
        SDL_Rect reach;
        if (!SDL_IntersectRect(&t.box, &viewport, &reach)) continue;
        const SDL_Rect u = Union(r, reach);
        if (!SDL_RectEquals(&u, &r)) {
          r = u;
          grew = true;
        }
      }
    }
  }
  return Cover(rects, viewport);
}

std::vector<SDL_Rect> SdlLayerCache::Cover(const std::vector<SDL_Rect>& boxes,
                                           const SDL_Rect& viewport) {
  std::vector<SDL_Rect> rects;
  for (const SDL_Rect& box : boxes) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&box, &viewport, &r)) continue;
    // Into the first rectangle it nearly touches; that one may now reach others, merged below.
    bool merged = false;
    for (SDL_Rect& into : rects) {
      const SDL_Rect near = Grown(into, kMergeGap);
      if (SDL_HasIntersection(&near, &r)) {
        into = Union(into, r);
        merged = true;
        break;
      }
    }
    if (!merged) rects.push_back(r);
  }
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < rects.size() && !again; ++i)
      for (size_t j = i + 1; j < rects.size() && !again; ++j) {
        const SDL_Rect near = Grown(rects[i], kMergeGap);
        if (SDL_HasIntersection(&near, &rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
        }
      }
  }
  if (rects.size() > kMostRectangles) {
    SDL_Rect all = rects.front();
    for (const SDL_Rect& r : rects) all = Union(all, r);
    rects = {all};
  }
  double area = 0;
  for (const SDL_Rect& r : rects) area += static_cast<double>(r.w) * r.h;
  if (area > kMostShare * static_cast<double>(viewport.w) * viewport.h) return {viewport};
  return rects;
}

}  // namespace engine
