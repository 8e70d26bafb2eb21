// SdlLayerCache: the back part of the world picture (backdrop, soil, pieces that stand still),
// kept in a render-target texture between frames, and which parts of it a new frame must draw
// again.
//
// The scene renderer hands it, each frame, the triangles of that back part in drawing order,
// each as a key of everything that decides its pixels (corners, colours, texture coordinates,
// texture, blending) and the box of pixels it can touch. A pixel of the texture is still right
// when no triangle that can touch it appeared, went away or changed, and the triangles that touch
// it are drawn in the same order: so the boxes of the triangles found in only one of the two
// frames are the damage, and any change of order among the rest, of the frame's settings (size,
// backdrop colour, textures remade) or a damage over most of the frame means drawing it whole.
// A camera that moves or shakes moves every triangle, so those frames are drawn whole.
//
// Only for the software renderer: a GPU draws the whole frame faster than this bookkeeping.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

struct LayerTriangle {
  uint64_t key = 0;
  SDL_Rect box{};  // renderer pixels it may change
  // Textured or blended: SDL's software rasteriser draws it differently when a clip rectangle
  // cuts it, so a rectangle drawn again must hold it whole.
  bool uncuttable = true;
};

class SdlLayerCache {
 public:
  // `format` is the pixel format of the renderer's output: drawing into a texture of the same
  // format blends to the same pixels as drawing on the output itself.
  SdlLayerCache(SDL_Renderer* renderer, Uint32 format);
  ~SdlLayerCache();
  SdlLayerCache(const SdlLayerCache&) = delete;
  SdlLayerCache& operator=(const SdlLayerCache&) = delete;

  // The texture for a frame whose viewport is `viewport`, remade when the size changes; null when
  // the renderer cannot draw into textures (the caller then draws everything directly).
  SDL_Texture* Target(const SDL_Rect& viewport);

  // Compares this frame's layer with the one the texture holds and keeps it for the next frame.
  // `settings` stands for everything else the pixels depend on. Returns the rectangles to draw
  // again (clipped to the viewport), none when the texture is up to date.
  std::vector<SDL_Rect> Damage(const std::vector<LayerTriangle>& layer, uint64_t settings,
                               const SDL_Rect& viewport);

  // Forgets what the texture holds, so the next frame draws it whole.
  void Invalidate() { valid_ = false; }

 private:
  // Rectangles covering `boxes`, merged so few remain; the whole viewport when they would cover
  // most of it anyway.
  static std::vector<SDL_Rect> Cover(const std::vector<SDL_Rect>& boxes, const SDL_Rect& viewport);
  // `rects` grown so that no uncuttable triangle of `layer` that one of them touches is cut by
  // it, then merged as Cover does.
  static std::vector<SDL_Rect> Enclose(std::vector<SDL_Rect> rects,
                                       const std::vector<LayerTriangle>& layer,
                                       const SDL_Rect& viewport);

  SDL_Renderer* renderer_;
  Uint32 format_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool valid_ = false;
  uint64_t settings_ = 0;
  std::vector<LayerTriangle> drawn_;  // the layer the texture holds, in drawing order
};

}  // namespace engine
