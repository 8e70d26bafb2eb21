/*
 * Builds the interface's rectangles and routes pointer input to them. Layout() walks each
 * outermost canvas from parent to child, and on the way fills a draw list in paint order and a
 * matching list of hit targets. BeforeFrame() runs that layout first and then passes touches, or
 * the mouse button when there are none, to HandlePointer(), which searches those targets for a
 * press and again for a click. Presses stay in pointers_ from one frame to the next, and the
 * layout reads them back to draw held buttons sunken.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

enum Phase { kBegan, kMoved, kEnded, kCanceled };

// Rectangles that don't overlap give zero width or height, not a negative one: spans 0 to 10 and
// 20 to 30 give x0 = 20, x1 = 10, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

// Position scales along with size because both spaces share the bottom-left screen corner as
// origin.
Rect ToPixels(const Rect& r, float s) {
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

template <class Handler>
Handler* HandlerOn(GameObject* o) {
  if (!o || !o->alive()) return nullptr;
  // The first live, enabled match in component order wins; a disabled handler is passed over, so
  // HandlerObject goes on looking further up.
  for (auto& c : o->components())
    if (c->alive() && c->enabled())
      if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
  return nullptr;
}

// Every handler of this kind on the object, in component order: each hears the event.
template <class Handler, class Fn>
void ForEachHandler(GameObject* o, Fn&& fn) {
  if (!o || !o->alive()) return;
  // The handlers are gathered as Refs before the first call, because a handler may add, remove or
  // destroy components and upset a direct walk over the list. Each Ref is asked again just before
  // its turn, so one that has gone by then is skipped.
  std::vector<Ref<Component>> found;
  for (auto& c : o->components())
    if (c->alive() && c->enabled() && dynamic_cast<Handler*>(c.get())) found.emplace_back(c.get());
  for (auto& ref : found)
    if (auto* c = ref.get())
      if (auto* h = dynamic_cast<Handler*>(c)) fn(*h);
}

// The nearest object from `o` upwards that has a handler of this kind.
template <class Handler>
GameObject* HandlerObject(GameObject* o) {
  for (; o; o = o->parent())
    if (HandlerOn<Handler>(o)) return o;
  return nullptr;
}

bool IsSelfOrChild(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// What an object inherits from those above it during the walk. `scale` is the product of the
// ancestors' local scales within canvas units; `scale_factor` turns canvas units into pixels and
// stays the same for the whole canvas.
struct UiSystem::Walk {
  float scale_factor = 1;
  Vec2 scale{1, 1};
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  Rect clip;               // pixels
  float press_offset = 0;  // canvas units the content of a held button moves down
};

// Reads the rectangle that LayoutObject has just stored, so the answer fits the current layout.
// Sliding off the button releases its look without ending the press, and sliding back restores it;
// once a drag starts the button no longer counts as held.
bool UiSystem::HeldDown(const GameObject& o) const {
  for (const auto& [id, ptr] : pointers_) {
    if (ptr.pressed.get() != &o || ptr.dragging || !ptr.interactable) continue;
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt || rt->Contains(ptr.last_position)) return true;
  }
  return false;
}

UiSystem::UiSystem(Engine& engine, InputModule* input) : engine_(engine), input_(input) {
  engine_.AddModule(this);
  if (input_)
    input_->SetPointerOverUIHook([this](int, Vec2 position) { return IsOverUI(position); });
}

UiSystem::~UiSystem() {
  // The hook captures `this`, so it has to be taken out before the object goes.
  if (input_) input_->SetPointerOverUIHook(nullptr);
  engine_.RemoveModule(this);
}

UiSystem* UiSystem::Current() {
  // The running engine's own, so Current() follows Engine::Current() when tests run several.
  const Engine* e = Engine::Current();
  return e ? e->FindModule<UiSystem>() : nullptr;
}

void UiSystem::Layout() {
  draw_list_.clear();
  targets_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine_.Listed<Canvas>()) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    // A canvas below another canvas belongs to the outer one's layout.
    GameObject* p = c->gameObject().parent();
    bool nested = false;
    for (; p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>() != nullptr;
    if (!nested) canvases.push_back(c);
  }
  // Ascending order puts higher canvases later in both lists, so they paint over the others and
  // are hit first. Ties fall back to scene order, which keeps the result the same from frame to
  // frame.
  std::sort(canvases.begin(), canvases.end(), [this](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return engine_.SceneOrderLess(*a, *b);
  });
  for (Canvas* c : canvases) LayoutCanvas(*c);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  const int w = std::max(1, engine_.screenWidth()), h = std::max(1, engine_.screenHeight());
  const float s = canvas.ScaleFactorFor(w, h);
  canvas.scale_factor_ = s;
  // The screen in canvas units: 1920 pixels at a scale factor of 2 are 960 units wide.
  const Rect screen{0, 0, static_cast<float>(w) / s, static_cast<float>(h) / s};
  Walk walk;
  walk.scale_factor = s;
  // The canvas object fills the screen whatever its own rectangle says.
  LayoutObject(canvas.gameObject(), screen, &screen, walk);
}

// Places one object, queues its graphics, then recurses into its children, so children paint over
// their parent. `w` is a copy: changes made here reach this subtree but no sibling. A non-null
// `forced` replaces the rectangle the object's own anchors would give.
void UiSystem::LayoutObject(GameObject& o, const Rect& parent, const Rect* forced, Walk w) {
  if (!o.activeInHierarchy()) return;
  if (auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled()) {
    w.alpha *= group->alpha;
    w.interactable = w.interactable && group->interactable;
    w.blocks = w.blocks && group->blocksRaycasts;
  }
  const Vec3 ls = o.transform().localScale();
  Rect rect = parent;
  auto* rt = o.GetComponent<RectTransform>();
  if (forced) {
    rect = *forced;
  } else if (rt) {
    rect = PlaceRect(parent, *rt, w.scale, {ls.x, ls.y});
    rect.y -= w.press_offset;
  }
  // Cleared once used, since deeper objects already move with this rectangle; otherwise each level
  // would sink again. An image below may set it anew for this object's children.
  w.press_offset = 0;
  // Must follow PlaceRect, which takes the ancestors' scale and the object's own scale separately.
  // From here on `w.scale` is the one the children need.
  w.scale = {w.scale.x * ls.x, w.scale.y * ls.y};
  if (rt) {
    rt->canvas_rect_ = rect;
    rt->screen_rect_ = ToPixels(rect, w.scale_factor);
  }
  const Rect pixels = ToPixels(rect, w.scale_factor);

  for (auto& c : o.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->alive() || !g->enabled()) continue;
    UiDrawItem item;
    item.object = &o;
    item.rect = pixels;
    item.color = g->color;
    item.color.a *= std::clamp(w.alpha, 0.0f, 1.0f);
    item.clipped = w.clipped;
    item.clip = w.clip;
    // The absolute value keeps sizes positive when an object is mirrored by a negative scale.
    item.pixelScale = w.scale_factor * std::fabs(w.scale.y);
    if (auto* img = dynamic_cast<Image*>(g)) {
      item.kind = UiDrawItem::Kind::Image;
      item.sprite = img->sprite;
      item.preserveAspect = img->preserveAspect;
      if (const Quat turn = o.transform().localRotation(); turn.z != 0)
        item.rotation = turn.eulerAngles().z;
      // A held button shows its pressed picture and its label sinks with the face.
      if (img->sprite && img->sprite->pressed && HeldDown(o)) {
        item.sprite = img->sprite->pressed;
        w.press_offset = img->sprite->pressedOffset * std::fabs(w.scale.y);
      }
    } else if (auto* txt = dynamic_cast<Text*>(g)) {
      item.kind = UiDrawItem::Kind::Text;
      item.text = txt->text;
      item.fontPixels = txt->fontSize * w.scale_factor * std::fabs(w.scale.y);
      item.alignment = txt->alignment;
      item.bold = txt->bold;
      item.outlineColor = txt->outlineColor;
      item.outlinePixels = txt->outlineWidth * w.scale_factor * std::fabs(w.scale.y);
    }
    draw_list_.push_back(std::move(item));
    // Without `blocks` the graphic is still drawn but the pointer reaches whatever lies beneath. A
    // target that is merely not interactable stays in the list and so still covers what is under
    // it.
    if (g->raycastTarget && w.blocks)
      targets_.push_back({Ref<GameObject>(&o), pixels, w.clipped, w.clip, w.interactable});
  }

  // A scroll view clips what is below it and moves its content by the dragged offset.
  auto* scroll = o.GetComponent<ScrollRect>();
  if (scroll && !scroll->enabled()) scroll = nullptr;
  if (scroll) {
    // Done after the object's own graphics were queued, so the viewport's background isn't cut by
    // its own clip. A scroll view inside another shows only where both viewports overlap.
    w.clip = w.clipped ? Intersect(w.clip, pixels) : pixels;
    w.clipped = true;
    scroll->scale_ = w.scale_factor;
  }

  // Children's rectangles: the layout group's stacking, or their own anchors.
  auto* group = o.GetComponent<LayoutGroup>();
  if (group && !group->enabled()) group = nullptr;
  const float sx = w.scale.x, sy = w.scale.y;
  // The edge where the next child starts. With y up, a vertical group begins at the top and counts
  // down: a rectangle from 0 to 300 with top padding 10 starts at 290, a child 50 high occupies
  // 240 to 290, and spacing 5 puts the next top at 235.
  float cursor = group ? (group->vertical() ? rect.y + rect.height - group->padding.z * sy
                                            : rect.x + group->padding.x * sx)
                       : 0;
  for (auto& child : o.children()) {
    // Inactive children are skipped before the cursor moves, so they leave no hole in a group.
    if (!child->alive() || !child->activeInHierarchy()) continue;
    auto* crt = child->GetComponent<RectTransform>();
    Rect placed;
    const Rect* force = nullptr;
    if (group && crt) {
      const Vec3 cs = child->transform().localScale();
      if (group->vertical()) {
        const float ch = crt->sizeDelta.y * sy * cs.y;
        const float inner = rect.width - (group->padding.x + group->padding.y) * sx;
        const float cw = group->childForceExpand ? inner : crt->sizeDelta.x * sx * cs.x;
        placed = {rect.x + group->padding.x * sx, cursor - ch, cw, ch};
        cursor -= ch + group->spacing * sy;
      } else {
        const float cw = crt->sizeDelta.x * sx * cs.x;
        const float inner = rect.height - (group->padding.z + group->padding.w) * sy;
        const float ch = group->childForceExpand ? inner : crt->sizeDelta.y * sy * cs.y;
        placed = {cursor, rect.y + group->padding.w * sy, cw, ch};
        cursor += cw + group->spacing * sx;
      }
      force = &placed;
    }
    if (scroll && scroll->content == child.get()) {
      Rect content = force ? *force
                           : (crt ? PlaceRect(rect, *crt, w.scale,
                                              {child->transform().localScale().x,
                                               child->transform().localScale().y})
                                  : rect);
      // Clamp the offset so the content never leaves a gap at an edge of the viewport.
      Vec2& off = scroll->offset;
      // When the content is shorter than the viewport the range is reversed, and std::clamp
      // requires lo <= hi. Taking `lo`, the top gap on the vertical axis, rests such content
      // against the top.
      auto clamp_axis = [](float& v, float lo, float hi) {
        v = hi < lo ? lo : std::clamp(v, lo, hi);
      };
      // The offsets that bring the content's top and bottom edges to the viewport's. For a
      // viewport from 0 to 100 and content from -200 to 100 they are 0 and 200, so off.y may run
      // from 0 (top in view) to 200 (bottom in view).
      const float top_gap = rect.y + rect.height - (content.y + content.height);
      const float bottom_gap = rect.y - content.y;
      if (scroll->vertical)
        clamp_axis(off.y, top_gap, bottom_gap);
      else
        off.y = 0;
      const float left_gap = rect.x - content.x;
      const float right_gap = rect.x + rect.width - (content.x + content.width);
      if (scroll->horizontal)
        clamp_axis(off.x, right_gap, left_gap);
      else
        off.x = 0;
      const float span_y = bottom_gap - top_gap, span_x = left_gap - right_gap;
      // Continuing those numbers, off.y = 50 gives 1 - 50 / 200 = 0.75. An axis with nothing to
      // scroll avoids the division and reports left or top.
      scroll->normalized_ = {span_x > 0 ? (left_gap - off.x) / span_x : 0,
                             span_y > 0 ? 1 - (off.y - top_gap) / span_y : 1};
      content.x += off.x;
      content.y += off.y;
      placed = content;
      force = &placed;
    }
    LayoutObject(*child, rect, force, w);
  }
}

// The result points into targets_, so it holds only until the next Layout() rebuilds that list.
const UiSystem::Target* UiSystem::HitTarget(Vec2 screen) const {
  // The last drawn is on top.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    // An object may have been destroyed since the layout; its entry is passed over and the one
    // beneath can be hit.
    if (!it->object) continue;
    if (it->clipped && !Inside(it->clip, screen)) continue;
    if (Inside(it->rect, screen)) return &*it;
  }
  return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 screen) const {
  const Target* t = HitTarget(screen);
  return t ? t->object.get() : nullptr;
}

void UiSystem::BeforeFrame() {
  // Hit tests below need targets that match this frame's screen and objects, so the layout comes
  // before any input.
  Layout();
  if (!input_) return;
  const auto& touches = input_->touches();
  for (const Touch& t : touches) {
    int phase = kMoved;
    if (t.phase == TouchPhase::Began) phase = kBegan;
    if (t.phase == TouchPhase::Ended) phase = kEnded;
    if (t.phase == TouchPhase::Canceled) phase = kCanceled;
    HandlePointer(t.fingerId, phase, t.position);
  }
  if (!touches.empty()) return;
  const Vec2 p = input_->pointerPosition();
  if (input_->buttonDown(0))
    HandlePointer(kPointerId, kBegan, p);
  else if (input_->buttonUp(0))
    HandlePointer(kPointerId, kEnded, p);
  else if (input_->buttonHeld(0))
    HandlePointer(kPointerId, kMoved, p);
}

// Runs one pointer through its life: a begin records who gets the later events, moves may turn
// into a drag, and an end or cancel closes it. Handlers are fixed at the press, so a drag
// continues even when the pointer leaves the object.
void UiSystem::HandlePointer(int id, int phase, Vec2 position) {
  if (phase == kBegan) {
    Pointer ptr;
    ptr.press_position = ptr.last_position = position;
    const Target* hit = HitTarget(position);
    if (hit) {
      GameObject* o = hit->object.get();
      ptr.interactable = hit->interactable;
      ptr.click = HandlerObject<IPointerClickHandler>(o);
      ptr.drag = HandlerObject<IDragHandler>(o);
      GameObject* down = HandlerObject<IPointerDownHandler>(o);
      // The click handler takes the press first, then the press handler, then the drag handler.
      // This is the object HeldDown compares with.
      ptr.pressed = ptr.click ? ptr.click : (down ? Ref<GameObject>(down) : ptr.drag);
      PointerEventData e{id, position, {}, position, ptr.pressed.get()};
      if (ptr.interactable)
        ForEachHandler<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(e); });
    }
    // Stored even when nothing was hit; its empty references then make the following moves and the
    // release do nothing.
    pointers_[id] = ptr;
    return;
  }
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& ptr = it->second;
  PointerEventData e{id, position, position - ptr.last_position, ptr.press_position,
                     ptr.pressed.get()};
  ptr.last_position = position;
  // The end phase is tested too, so a quick swipe that first crosses the threshold on its release
  // counts as a drag and not as a click. A cancel can't start one.
  if (ptr.drag && !ptr.dragging && (phase == kMoved || phase == kEnded) &&
      (position - ptr.press_position).length() >= kDragThreshold) {
    ptr.dragging = true;
    ForEachHandler<IDragHandler>(ptr.drag.get(), [&](auto& h) { h.OnBeginDrag(e); });
    // The first OnDrag carries the whole way since the press, so the movement held back by the
    // threshold isn't lost: steps of 4 and then 8 pixels arrive as 12.
    e.delta = position - ptr.press_position;
    ForEachHandler<IDragHandler>(ptr.drag.get(), [&](auto& h) { h.OnDrag(e); });
  } else if (ptr.dragging && (e.delta.x != 0 || e.delta.y != 0)) {
    ForEachHandler<IDragHandler>(ptr.drag.get(), [&](auto& h) { h.OnDrag(e); });
  }
  if (phase == kMoved) return;

  // Ended or canceled: the pointer's story ends here; handlers may destroy anything.
  Pointer done = ptr;
  // `ptr` refers into the map and is dead after this, hence the copy. Erasing before the handlers
  // run also means a layout started by one of them no longer sees the button as held.
  pointers_.erase(it);
  if (done.dragging)
    ForEachHandler<IDragHandler>(done.drag.get(), [&](auto& h) { h.OnEndDrag(e); });
  ForEachHandler<IPointerUpHandler>(HandlerObject<IPointerUpHandler>(done.pressed.get()),
                                    [&](auto& h) { h.OnPointerUp(e); });
  // A cancel still delivers the drag end and pointer up above, but never a click; neither does a
  // release that ends a drag.
  if (phase != kEnded || done.dragging || !done.click || !done.interactable) return;
  // The release must land on the click object or something below it, such as a button's label. The
  // topmost target decides, so another object covering the button prevents the click.
  const Target* hit = HitTarget(position);
  if (!hit || !IsSelfOrChild(hit->object.get(), done.click.get())) return;
  ForEachHandler<IPointerClickHandler>(done.click.get(), [&](auto& h) { h.OnPointerClick(e); });
}

}  // namespace engine
