// Sections: set-up; the frame; collecting triangles, by the draw kinds of each object's
// components. Sorting, batching and the cached back layer are in sdl_scene_renderer_batches.cpp,
// the interface in sdl_scene_renderer_ui.cpp, the kinds in their own files (sdl_draw_kinds.cpp).
#include "engine/backend/sdl/sdl_scene_renderer.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/backend/sdl/sdl_scene_renderer_parts.h"
#include "engine/backend/sdl/sdl_triangle_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_effects.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// A renderer whose info cannot be read counts as not software, so it gets no cached back layer.
bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// A property block's values win over the material's.
SdlRendererLook LookOf(const Renderer& r) {
  // Colour, texture and queue are all read through `mat` before the return, which moves the
  // pointer into the look.
  std::shared_ptr<Material> mat = r.sharedMaterial();
  const MaterialPropertyBlock& block = r.propertyBlock();
  const Color color =
      block.HasColor("_Color") ? block.GetColor("_Color") : (mat ? mat->color() : Color::White());
  std::shared_ptr<Texture2D> tex = block.GetTexture("_MainTex");
  if (!tex && mat) tex = mat->mainTexture();
  // No material, or one with a negative queue, falls back to the geometry queue; a queue of 0 is
  // kept.
  const int queue = mat && mat->renderQueue() >= 0 ? mat->renderQueue() : kRenderQueueGeometry;
  return {r, std::move(mat), block, color, std::move(tex), queue, r.sortingOrder};
}

}  // namespace

// `software_` is declared before `textures_` in the class, so it is already set when the texture
// cache receives it.
SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, Uint32 output_format)
    : renderer_(renderer),
      software_(IsSoftware(renderer)),
      textures_(renderer, software_),
      text_(renderer),
      kinds_(SdlDrawKinds::Standard()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  if (output_format == SDL_PIXELFORMAT_UNKNOWN)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
      output_format = SDL_GetWindowPixelFormat(window);
  // The back layer needs a renderer that can draw into textures and a known pixel format. `info`
  // starts zeroed, so a failed query leaves no flags set and no layer is made.
  if (software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
      output_format != SDL_PIXELFORMAT_UNKNOWN)
    layer_ = std::make_unique<SdlLayerCache>(renderer_, output_format);
  if (layer_) output_format_ = output_format;
}

// Both textures belong to `renderer_`, which is not destroyed here and must still exist at this
// point.
SdlSceneRenderer::~SdlSceneRenderer() {
  layer_.reset();
  if (interface_texture_) SDL_DestroyTexture(interface_texture_);
}

void SdlSceneRenderer::Draw(Engine& engine, UiSystem* ui, const SDL_Rect& viewport) {
  stats_ = {};
  text_.UseFontFolder(engine.resources().root() / "fonts");
  // With the SDL viewport reset, coordinates count from the output's corner, so `viewport` offsets
  // are added by the drawing code and the clip rectangle alone confines the frame.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, &viewport);
  Camera* camera = Camera::main();
  const Color bg = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.12f, 1};
  SDL_Color background = ToSdl(bg);
  background.a = 255;
  // The whole viewport counts as drawn again unless the back layer narrows it; a frame without a
  // camera leaves it so.
  layer_damage_.assign(1, viewport);
  textures_.BeginFrame();
  front_keys_.clear();
  flash_ = {};
  // With a camera the backdrop colour goes to DrawTriangles instead.
  if (!camera) FillOpaque(renderer_, background, viewport);

  if (camera) {
    BeginView(engine, *camera, viewport);
    std::vector<SdlTriangle> tris;
    tris.reserve(8192);
    if (!discs_) discs_ = std::make_unique<DiscAtlas>(AtlasAsset(engine));
    SdlTriangleBuilder builder(tris, *view_, textures_, text_, *discs_, bareColliderColor);
    for (auto& root : engine.roots())
      if (root->alive() && root->activeInHierarchy())
        CollectObject(*root, builder, camera->cullingMask);
    DrawTriangles(tris, background);
    // The builder holds a reference to the view, so it may go only once collecting is over.
    view_.reset();
    const CameraEffects* fx = camera->GetComponent<CameraEffects>();
    if (fx && fx->enabled() && fx->flashColor().a > 0) {
      const SDL_Color f = ToSdl(fx->flashColor());
      // Kept for InterfaceKey: the flash lies under the interface, so a change of its colour
      // changes the pixels there.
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
  // Comes after the overlay line, the last text of the frame.
  text_.EndFrame();
}

std::shared_ptr<Texture2D> SdlSceneRenderer::AtlasAsset(Engine& engine) {
  RenderAssets& assets = engine.resources().Cache<RenderAssets>();
  std::error_code ec;
  const auto file =
      engine.resources().root() / "textures" / (std::string(DiscAtlas::kAssetName) + ".png");
  // The error code overload makes an unreadable path count as no file instead of throwing.
  if (!assets.hasImageDecoder() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  // Decoded when the first ball is drawn.
  return assets.LoadTexture(DiscAtlas::kAssetName);
}

void SdlSceneRenderer::BeginView(Engine& engine, Camera& camera, const SDL_Rect& viewport) {
  view_ = std::make_unique<SdlSceneView>();
  view_->view = camera.worldToCameraMatrix();
  view_->right = camera.transform().right();
  view_->up = camera.transform().up();
  view_->camera_position = camera.transform().position();
  const CameraEffects* fx = camera.GetComponent<CameraEffects>();
  if (fx && fx->enabled()) {
    // The view moves by the shake, so the whole world shifts on screen and the interface stays.
    const Vec2 shake = fx->shakeOffset();
    // Multiplied on the left, the shift applies after the world-to-camera step, along the camera's
    // own axes. A shake of x = 0.2 moves the world 0.2 to the left in view space, which matches
    // the camera position moving 0.2 along its right.
    view_->view = Mat4::Translate({-shake.x, -shake.y, 0}) * view_->view;
    view_->camera_position += view_->right * shake.x + view_->up * shake.y;
  }
  // Must follow the shake, or the projected points would miss it.
  view_->vp = camera.projectionMatrix() * view_->view;
  view_->rect = viewport;
  view_->orthographic = camera.orthographic;
  view_->time = engine.clock().time;
  view_->dt = engine.clock().unscaled_delta_time;
}

// The mask hides only the object's own components: children are still visited and tested by their
// own layer. Layer 5 tests bit 32; the `& 31` keeps the shift within the int.
void SdlSceneRenderer::CollectObject(const GameObject& o, SdlTriangleBuilder& out, int mask) {
  if (!o.activeInHierarchy()) return;
  if ((mask & (1 << (o.layer() & 31))) != 0) CollectComponents(o, out);
  for (auto& child : o.children())
    if (child->alive()) CollectObject(*child, out, mask);
}

// Looks at descendants only, at any depth, and counts disabled renderers and inactive children
// too. Dead objects and components do not count.
bool SdlSceneRenderer::RendererBelow(const GameObject& o) {
  for (const auto& child : o.children()) {
    if (!child || !child->alive()) continue;
    for (const auto& comp : child->components())
      if (comp && comp->alive() && ComponentAs<Renderer>(comp.get())) return true;
    if (RendererBelow(*child)) return true;
  }
  return false;
}

void SdlSceneRenderer::CollectComponents(const GameObject& o, SdlTriangleBuilder& out) {
  const Transform& tr = o.transform();
  // Any renderer, drawn or not, enabled or not, means the object has its picture.
  bool has_renderer = false;
  // Effect and stand-in kinds come after all of the object's pictures; most objects have none.
  std::vector<std::pair<SdlDrawKind*, const Component*>> later;
  for (auto& comp : o.components()) {
    if (!comp || !comp->alive()) continue;
    const Renderer* r = ComponentAs<Renderer>(comp.get());
    has_renderer = has_renderer || r;
    SdlDrawKind* kind = kinds_.Find(*comp);
    if (!kind || !comp->enabled()) continue;
    if (kind->stage() != SdlDrawStage::Picture) {
      later.emplace_back(kind, comp.get());
    } else if (r) {
      // The look lives only for this one Collect call, so a kind must not hold on to the pointer.
      const SdlRendererLook look = LookOf(*r);
      // The builder is shared by the whole scene and keeps this flag, so it is set before each
      // Collect; otherwise triangles would carry the previous kind's value and the back layer
      // could end in the wrong place.
      out.SetMoving(kind->moves());
      kind->Collect({o, *comp, tr, &look}, out);
    }
  }
  for (SdlDrawStage stage : {SdlDrawStage::Effect, SdlDrawStage::StandIn}) {
    // A piece whose picture hangs below it (a ball's body under its spinning and squashing
    // parents) has its picture too: a stand-in over it would hide it.
    if (stage == SdlDrawStage::StandIn && (has_renderer || RendererBelow(o))) break;
    for (const auto& [kind, comp] : later) {
      if (kind->stage() != stage) continue;
      out.SetMoving(kind->moves());
      kind->Collect({o, *comp, tr, nullptr}, out);
    }
  }
}

}  // namespace engine
