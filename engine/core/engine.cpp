/*
 * Drives the engine: a fixed order of hooks per frame, and the creation, waking and destruction of
 * scene objects. An object enters through CreateObject, Instantiate or a scene load, is listed by
 * the hooks its behaviours override, gets Awake and OnEnable, and waits in the start queue for
 * RunStarts. Frame then advances the clock and runs fixed steps, updates, delayed calls, routines
 * and rendering. Destruction runs its hooks first, parks the memory in graveyards, and frees it in
 * CollectGarbage once the lists hold no pointer to it. Time and the routine clock functions read
 * whichever engine g_current names, so an engine's hooks rely on Frame having made it current.
 */
#include "engine/core/engine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/json_file.h"
#include "engine/core/layers.h"
#include "engine/core/load_limits.h"
#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/core/scene_builder.h"
#include "engine/core/template_mount.h"
#include "engine/prefs/player_prefs.h"

#ifndef KAVRO_DEFAULT_ASSETS
#define KAVRO_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {

// Mutable static: the running engine, the newest of the live ones below.
Engine* g_current = nullptr;
// Every live engine, oldest first: the newest is current, and when it goes the newest of the rest
// is (an engine made while another lives, as a test that starts a fresh one, never hands the
// current place back to one already destroyed).
std::vector<Engine*>& LiveEngines() {
  // Mutable static: the live engines, which Engine::Current() answers from.
  static std::vector<Engine*> engines;
  return engines;
}

// Takes the first that is given: the configured path, the environment variable, then the built-in
// default. A variable that is set but empty counts as not given.
std::filesystem::path AssetRoot(const std::filesystem::path& configured) {
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("KAVRO_ASSETS"); env && *env) return env;
  return KAVRO_DEFAULT_ASSETS;
}

// Appends the object itself and then its descendants, each parent before its children, inactive
// ones included. Waking in this order is what gives a parent its Awake before its children.
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto& c : o->children()) CollectTree(c.get(), out);
}

}  // namespace

// Rethrows from inside the coroutine, so an exception in a routine comes out of the resume() call
// that ran it, and from there reaches the caller of StartRoutine or Frame.
void Routine::promise_type::unhandled_exception() {
  throw;
}

namespace detail {
// During a fixed step Frame puts the fixed time into the clock, so a routine that asks here gets
// fixed time then and frame time otherwise.
double RoutineTime() {
  return g_current ? g_current->clock().time : 0;
}
double RoutineRealtime() {
  return g_current ? g_current->clock().unscaled_time : 0;
}
int64_t RoutineFrame() {
  return g_current ? g_current->clock().frame_count : 0;
}
}  // namespace detail

// The order in the body matters: the asset root is settled before Resources is built on it, and
// the project file is read last because it loads through resources_.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      screen_width_(config_.screen_width),
      screen_height_(config_.screen_height) {
  LiveEngines().push_back(this);
  g_current = this;
  clock_.fixed_delta_time = kFixedDeltaTime;
  config_.assets = AssetRoot(config_.assets);
  // The process id in the folder name keeps two processes running at once from sharing user data:
  // process 4321 gets "kavro-user-4321".
  if (config_.user_data.empty())
    config_.user_data = std::filesystem::temp_directory_path() /
                        ("kavro-user-" + std::to_string(static_cast<long>(getpid())));
  resources_ = std::make_unique<Resources>(config_.assets, &types_);
  types_.Register<TemplateMount>();
  LoadProjectFile();
}

// Objects go first, while resources_ still exists and the engine is still listed, because their
// OnDisable and OnDestroy hooks may use both.
Engine::~Engine() {
  DestroyAllObjects();
  resources_.reset();
  std::erase(LiveEngines(), this);
  if (g_current == this) g_current = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

// The roots are copied before any is destroyed, since DestroyObjectTree takes each one out of
// roots_ and would upset a loop over that list.
void Engine::DestroyAllObjects() {
  std::vector<GameObject*> roots;
  for (auto& r : roots_)
    if (r->alive()) roots.push_back(r.get());
  for (GameObject* r : roots) DestroyNow(r);
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  CollectGarbage();
  roots_.clear();
}

Engine* Engine::Current() {
  return g_current;
}

// For callers that cannot work without an engine: it ends the process when there is none. Code
// that may run without one should test Current() instead.
Engine& Engine::Get() {
  if (!g_current) {
    Log::Error("Engine::Get() called with no engine running; create an Engine first");
    std::abort();
  }
  return *g_current;
}

// A missing project file is no error and leaves the build list empty. Values are parsed into
// locals and copied to the engine only after the last check, and a LoadError is kept in
// project_problem_ so that NoSceneText can later give the real cause.
void Engine::LoadProjectFile() {
  std::error_code ec;
  if (!std::filesystem::exists(config_.assets / "project.json", ec)) return;
  const std::string file = (config_.assets / "project.json").string();
  try {
    const Json p = resources_->LoadJson("project.json");
    std::optional<std::vector<std::string>> scenes;
    std::vector<std::pair<int, std::string>> layers;
    if (!p.is_object()) throw LoadError(file + ": expected a JSON object at the top");
    if (auto it = p.find("scenes"); it != p.end()) {
      if (!it->is_array())
        throw LoadError(
            Error{file, {}, "scenes", "expected a list of scene names", "[\"Level01\", ...]"}
                .Text());
      std::vector<std::string> names;
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& s = (*it)[i];
        if (!s.is_string() || s.get_ref<const std::string&>().empty())
          throw LoadError(Error{file,
                                {},
                                fmt::format("scenes[{}]", i),
                                fmt::format("expected a scene name, found {}", s.dump()),
                                "the name of a file under scenes/, without \".json\""}
                              .Text());
        names.push_back(s.get<std::string>());
      }
      scenes = std::move(names);
    }
    if (auto it = p.find("layers"); it != p.end()) {
      if (!it->is_object())
        throw LoadError(
            Error{file, {}, "layers", "expected an object of layer names", "{\"8\": \"soil\"}"}
                .Text());
      for (auto& [k, v] : it->items()) {
        // At most two characters, all digits, so stoi can neither throw nor overflow. "8" gives 8
        // and "31" gives 31; "32" is turned away by the range test below, and "-1", "x" or "100"
        // become -1 and fail the same test.
        const bool number =
            !k.empty() && k.size() <= 2 &&
            std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int layer = number ? std::stoi(k) : -1;
        if (layer < 0 || layer > 31)
          throw LoadError(Error{file,
                                {},
                                "layers." + k,
                                "not a layer number",
                                "layer numbers 0 to 31, written as text (\"8\")"}
                              .Text());
        if (!v.is_string())
          throw LoadError(Error{file, {}, "layers." + k, "expected a name", "a text"}.Text());
        layers.emplace_back(layer, v.get<std::string>());
      }
    }
    // Used whole or not at all: half a project file gives errors that hide the real one.
    if (scenes) build_list_ = std::move(*scenes);
    for (auto& [layer, name] : layers) Layers::SetName(layer, std::move(name));
  } catch (const LoadError& e) {
    project_problem_ = e.what();
    Log::Error("[Engine] project file not used: {}", project_problem_);
  }
}

std::string Engine::NoSceneText(int build_index) const {
  std::string text = fmt::format("no scene with build index {} (the build list has {})",
                                 build_index, build_list_.size());
  if (!project_problem_.empty()) text += "; the project file was not used: " + project_problem_;
  return text;
}

// Frame loop

void Engine::Frame(float dt) {
  // Written as a negated test so that NaN, which compares false with everything, also becomes 0,
  // as a negative value does.
  if (!(dt >= 0)) dt = 0;
  g_current = this;
  picture_held_ = false;
  clock_.frame_count += 1;
  clock_.unscaled_delta_time = dt;
  // Only delta_time and frame_time follow the time scale: with dt 0.02 and a scale of 0.5,
  // delta_time is 0.01 while unscaled_time still grows by 0.02.
  clock_.delta_time = dt * clock_.time_scale;
  clock_.unscaled_time += dt;
  clock_.frame_time += clock_.delta_time;
  clock_.time = clock_.frame_time;

  // Modules are visited by index here and below because a module added during a call may make the
  // vector reallocate, which would break an iterator.
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->BeforeFrame();
  // Runs ahead of the fixed steps so that behaviours enabled since the last pass get Start before
  // their first FixedUpdate or Update.
  RunStarts();

  accumulator_ += clock_.delta_time;
  const double step = clock_.fixed_delta_time;
  int steps = 0;
  // Scaled time is paid out in whole steps and the rest is carried over: with a step of 0.02, a
  // frame of 0.05 runs two steps and leaves 0.01. The small tolerance keeps rounding from pushing
  // a step that is due into the next frame.
  while (accumulator_ + 1e-9 >= step && steps < kMaxFixedSteps) {
    clock_.in_fixed_step = true;
    clock_.fixed_time += step;
    // Code that reads the time or the delta inside the step must see the fixed values, so both are
    // swapped here and put back after the loop.
    clock_.time = clock_.fixed_time;
    clock_.delta_time = clock_.fixed_delta_time;
    RunUpdates(kHookFixedUpdate);
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->FixedStep(clock_.fixed_delta_time);
    // A separate pass, so that by the time a module gets AfterFixedStep, the FixedStep of all
    // modules has finished.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->AfterFixedStep();
    clock_.in_fixed_step = false;
    RunStarts();
    accumulator_ -= step;
    ++steps;
  }
  // A long stall does not turn into a burst of catch-up steps later.
  if (steps == kMaxFixedSteps && accumulator_ > step) accumulator_ = step;
  // frame_time was not touched by the steps, so it restores the frame's own time. The delta is
  // worked out anew, so a time scale set in a fixed step already counts for this frame's Update.
  clock_.time = clock_.frame_time;
  clock_.delta_time = dt * clock_.time_scale;

  // Delayed calls and routines run between Update and LateUpdate, so LateUpdate and rendering see
  // what they changed. Routines waiting for the end of the frame come after rendering.
  RunUpdates(kHookUpdate);
  RunInvokes();
  RunRoutines(false);
  RunUpdates(kHookLateUpdate);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Render();
  RunRoutines(true);

  // Deferred destroys.
  for (size_t i = 0; i < delayed_destroys_.size();) {
    // Due targets are only moved to the queue here: destroying one runs hooks, and a hook may call
    // Destroy with a delay and change this very list. The index stays put after an erase, as the
    // next entry has slid into its place.
    if (delayed_destroys_[i].due <= clock_.time) {
      destroy_queue_.push_back(delayed_destroys_[i].target);
      delayed_destroys_.erase(delayed_destroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Hooks run by a destroy may queue more targets, so the queue is taken away whole and the loop
  // repeats until nothing is added. A target queued twice is handled once, because the destroy
  // methods return on one that is no longer alive.
  while (!destroy_queue_.empty()) {
    auto queue = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& t : queue)
      if (t->object) DestroyNow(t->object);
  }
  CollectGarbage();
  // Last in the frame, when the engine's lists are no longer being walked, so that the old scene
  // can be freed.
  ApplyPendingSceneLoad();
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Frame(dt);
}

// Counts unscaled time, so a time scale of 0 does not hold it up, and dt must be above 0 for the
// loop to end. Taking 1e-9 off the end avoids an extra frame from rounding: 1 second at 0.25 runs
// four frames.
void Engine::RunSeconds(float seconds, float dt) {
  double end = clock_.unscaled_time + seconds - 1e-9;
  while (clock_.unscaled_time < end) Frame(dt);
}

void Engine::RunStarts() {
  // Starts may create objects whose Start belongs to the same pass; bounded so a behaviour that
  // creates another in every Start cannot stall the frame. A level's behaviours store many
  // preferences as they start: one commit for all of them instead of one per value.
  if (start_queue_.empty()) return;
  PlayerPrefs::Batch one_commit;
  for (int pass = 0; pass < 16 && !start_queue_.empty(); ++pass) {
    // Taken out whole, so a Start that enables another behaviour appends to an empty queue instead
    // of the list being walked.
    auto queue = std::move(start_queue_);
    start_queue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.get();
      // An entry that fails here is dropped, not kept: CallEnable queues the behaviour again when
      // it is next enabled. The started_ test also covers one that was switched off and on before
      // its Start and so stands in the queue twice.
      if (!c || c->started_ || !c->awoken_ || !c->enabled_ || !c->object_->activeInHierarchy())
        continue;
      c->started_ = true;
      // Set before Start runs, not after: a Start that disables its own behaviour clears the flag
      // through CallDisable, and setting it afterwards would switch the hooks back on.
      c->runs_hooks_ = c->enable_called_;
      c->Start();
    }
  }
}

namespace {

// The list may grow while it runs (a hook that adds a behaviour); the newcomer waits for its Start.
template <void (Component::*Hook)()>
void CallEach(const std::vector<Component*>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // A destroyed behaviour stays in the list until CollectGarbage, with its memory held in a
    // graveyard. Its runs_hooks_ is already false, so it is passed over.
    if (c->runsHooks()) (c->*Hook)();
  }
}

}  // namespace

// Takes one hook bit, not a mask: a value other than the first two tested runs LateUpdate.
void Engine::RunUpdates(uint32_t hook) {
  if (hook == kHookUpdate)
    CallEach<&Component::Update>(updaters_);
  else if (hook == kHookFixedUpdate)
    CallEach<&Component::FixedUpdate>(fixed_updaters_);
  else
    CallEach<&Component::LateUpdate>(late_updaters_);
}

// Delayed calls

void Engine::AddInvoke(Component* owner, const std::string& name, float delay, float rate,
                       std::function<void()> fn) {
  // A negative delay counts as 0 and a negative rate as a single call. RunInvokes rereads the list
  // size as it goes, so a call added with no delay by another delayed call still runs in the same
  // pass.
  invokes_.push_back({Ref<Component>(owner), name, clock_.time + std::max(0.0f, delay),
                      std::max(0.0f, rate), std::move(fn)});
}

// Entries are only marked, because this may be called from a function RunInvokes is running, and
// erasing would shift the indices it walks by. A null name cancels all calls of the owner.
void Engine::CancelInvokes(Component* owner, const std::string* name) {
  for (auto& e : invokes_)
    if (e.owner.get() == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool Engine::HasInvoke(const Component* owner, const std::string& name) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner.get() == owner && e.name == name) return true;
  return false;
}

void Engine::RunInvokes() {
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled || !invokes_[i].owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (invokes_[i].due > clock_.time + 1e-9) continue;
    auto fn = invokes_[i].fn;  // the call may add invokes and move the list
    // Settled before the call, so a single call no longer counts as pending while it runs. The
    // next time is counted from the due time, not from now, so a repeat does not drift: due at 1.0
    // with a rate of 0.5 and run at 1.1, it is next due at 1.5. After a long frame it still runs
    // once per pass.
    if (invokes_[i].rate > 0)
      invokes_[i].due += invokes_[i].rate;
    else
      invokes_[i].cancelled = true;
    fn();
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// Routines

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // An id of 0 tells the caller that nothing was started.
  if (!owner || !routine.valid()) return 0;
  if (!owner->object_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive",
                 owner->object_->path());
    return 0;
  }
  RoutineId id = next_routine_id_++;
  Routine::Handle h = routine.release();
  // The entry owns the coroutine frame from here on. It is listed before the first resume so that
  // a routine that stops itself in its opening stretch can be found.
  routines_.push_back({id, Ref<Component>(owner), h});
  // Run up to the first wait, as engines do.
  h.resume();
  // Looked up by id because the routine may have started others and moved the list. One that
  // finished without waiting frees its frame here, and the next RunRoutines erases the empty
  // entry.
  for (auto& e : routines_)
    if (e.id == id && e.handle && e.handle.done()) {
      e.handle.destroy();
      e.handle = {};
    }
  return id;
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e.id == id) e.owner.reset();  // reaped by the scheduler, never while running
}

// A routine without an owner is skipped by RunRoutines and its frame is freed at the end of that
// pass or in CollectGarbage. Destroying it here could pull the frame from under the routine that
// made this call.
void Engine::StopRoutines(Component* owner) {
  for (auto& e : routines_)
    if (e.owner.get() == owner) e.owner.reset();
}

// A routine waiting on a child is followed down to the innermost one still unfinished, whose own
// wait decides. Only that one is resumed, and the return value says whether it was.
bool Engine::ResumeRoutine(RoutineEntry& e, bool end_of_frame) {
  Routine::Handle leaf = e.handle;
  while (leaf.promise().wait.kind == WaitKind::Child && leaf.promise().child &&
         !leaf.promise().child.done())
    leaf = leaf.promise().child;
  const RoutineWait& w = leaf.promise().wait;
  bool ready = false;
  // The two passes split the waits: the one after rendering takes EndOfFrame waits alone, the
  // other takes the rest. The frame test holds a wait back until a later frame than the one it
  // recorded: with w.frame 10 it is first looked at in frame 11.
  if (end_of_frame) {
    ready = w.kind == WaitKind::EndOfFrame;
  } else if (clock_.frame_count > w.frame) {
    switch (w.kind) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Seconds:
        ready = clock_.time + 1e-9 >= w.until;
        break;
      case WaitKind::Realtime:
        ready = clock_.unscaled_time + 1e-9 >= w.until;
        break;
      case WaitKind::Until:
        ready = !w.condition || w.condition();
        break;
      default:
        break;
    }
  }
  if (!ready) return false;
  leaf.resume();
  return true;
}

void Engine::RunRoutines(bool end_of_frame) {
  // The count is taken up front, so routines started during this pass, which have already run to
  // their first wait, are not visited until the next one.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (!routines_[i].handle || !routines_[i].owner) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner->object_->activeInHierarchy()) continue;
    RoutineEntry entry = routines_[i];  // resuming may start routines and move the list
    ResumeRoutine(entry, end_of_frame);
    if (entry.handle.done()) {
      // Written through the index rather than the copy: the list may have moved, but new routines
      // are appended and leave earlier positions unchanged.
      routines_[i].handle.destroy();
      routines_[i].handle = {};
    }
  }
  // Drops finished entries and frees the frames of stopped ones, now that the loop is no longer
  // resuming them.
  std::erase_if(routines_, [](RoutineEntry& e) {
    if (e.handle && !e.owner) {
      e.handle.destroy();
      e.handle = {};
    }
    return !e.handle;
  });
}

// Objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  return AdoptRoot(std::unique_ptr<GameObject>(new GameObject(std::move(name))), parent);
}

// Awake and OnEnable of the copy run before this returns, if it is active; Start waits for the
// next RunStarts.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  return AdoptRoot(SceneBuilder::Clone(original), parent);
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
  // Position and rotation are world values: set once the parent is known, before anything wakes.
  WorldPose pose{position, rotation};
  return AdoptRoot(SceneBuilder::Clone(original), parent, &pose);
}

GameObject* Engine::AdoptRoot(std::unique_ptr<GameObject> root, Transform* parent,
                              const WorldPose* pose) {
  GameObject* raw = root.get();
  GameObject* p = parent ? &parent->gameObject() : nullptr;
  // A template is not part of the running scene, so the new object becomes a root instead of being
  // lost inside it.
  if (p && !p->live_) {
    Log::Error("Instantiate: parent '{}' is a template, not a live object", p->path());
    p = nullptr;
  }
  raw->parent_ = p;
  if (p)
    p->children_.push_back(std::move(root));
  else
    roots_.push_back(std::move(root));
  if (pose) {
    raw->transform_.SetPosition(pose->position);
    raw->transform_.SetRotation(pose->rotation);
  }
  // Both lists are thrown away: WakeTree below goes through the whole tree anyway, so only the
  // refreshed flags are needed.
  std::vector<GameObject*> on, off;
  raw->active_in_hierarchy_ = !raw->active_self_;  // force a fresh evaluation
  raw->UpdateHierarchyActivation(on, off);
  // The whole tree is live and listed before the first Awake, so a hook that reaches for a child
  // or sibling finds it in place.
  MakeLive(raw);
  WakeTree(raw);
  return raw;
}

// Call it once for a tree: a second call would list its behaviours again, and their Update would
// run twice a frame.
void Engine::MakeLive(GameObject* root) {
  std::vector<GameObject*> all;
  CollectTree(root, all);
  for (GameObject* o : all) {
    o->live_ = true;
    for (auto& c : o->components_) ListComponent(c.get());
  }
}

// A behaviour joins only the lists of hooks its class overrides, so an empty hook costs nothing
// per frame. The order of listing is the order of calling.
void Engine::ListComponent(Component* c) {
  const uint32_t mask = c->HookMask();
  if (mask & kHookUpdate) updaters_.push_back(c);
  if (mask & kHookFixedUpdate) fixed_updaters_.push_back(c);
  if (mask & kHookLateUpdate) late_updaters_.push_back(c);
  if (mask & kListedByEngine) listed_[c->TypeId()].push_back(c);
}

std::vector<size_t> Engine::SceneOrderKey(const Component& c) const {
  // Built leaf first: the behaviour's index after a 0, then 1 + the index among siblings of each
  // object up to the root, so an object's own behaviours sort before its children.
  std::vector<size_t> key;
  const GameObject* o = &c.gameObject();
  for (size_t i = 0; i < o->components_.size(); ++i)
    if (o->components_[i].get() == &c) key.push_back(i);
  key.push_back(0);
  for (; o; o = o->parent_) {
    const auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == o) key.push_back(i + 1);
  }
  // The third root's first child, asked about its second behaviour, gives 3, 1, 0, 1. A behaviour
  // on that root itself starts 3, 0 and so comes earlier.
  std::reverse(key.begin(), key.end());
  return key;
}

// Compares the keys number by number. Both are rebuilt by walking up the hierarchy on each call,
// so a long sort is cheaper with the keys worked out beforehand.
bool Engine::SceneOrderLess(const Component& a, const Component& b) const {
  return SceneOrderKey(a) < SceneOrderKey(b);
}

// Holds the objects by Ref because an Awake may destroy others of the tree before their turn.
// Waking a tree again does no harm, as Activate skips hooks that have already been called.
void Engine::WakeTree(GameObject* root) {
  std::vector<GameObject*> all;
  CollectTree(root, all);
  std::vector<Ref<GameObject>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (r && r->activeInHierarchy()) Activate(r.get());
}

// Each behaviour gets Awake and then OnEnable before the next one is looked at; a disabled one
// gets Awake only. The state is tested again at each step because a hook may switch the object off
// or destroy it, and the behaviours left over then wait for the next activation.
void Engine::Activate(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c->alive() || !o->alive() || !o->activeInHierarchy()) return;
    if (!c->awoken_) CallAwake(c);
    if (c->alive() && c->enabled_ && !c->enable_called_ && o->activeInHierarchy()) CallEnable(c);
  }
}

void Engine::Deactivate(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    // Done for disabled behaviours too, since their routines keep running while the object is
    // active: disabling a behaviour alone does not stop them.
    StopRoutines(c);
    if (c->alive() && c->enable_called_) CallDisable(c);
  }
}

void Engine::CallAwake(Component* c) {
  // Set before the hook, so that an Awake that toggles its own object does not get called a second
  // time.
  c->awoken_ = true;
  c->Awake();
}

void Engine::CallEnable(Component* c) {
  c->enable_called_ = true;
  // One that has started before gets its frame hooks back at once; a new one must first pass
  // through the start queue.
  c->runs_hooks_ = c->started_;
  c->OnEnable();
  if (!c->started_) start_queue_.emplace_back(c);
}

void Engine::CallDisable(Component* c) {
  // The flags go down before the hook, so an OnDisable that leads back here finds the behaviour
  // already off and is not repeated.
  c->enable_called_ = false;
  c->runs_hooks_ = false;
  c->OnDisable();
}

// On an inactive object the behaviour is only listed. Its Awake comes from Activate when the
// object is first switched on.
void Engine::OnComponentAttached(Component* c) {
  ListComponent(c);
  if (c->object_->activeInHierarchy()) {
    CallAwake(c);
    if (c->alive() && c->enabled_ && c->object_->activeInHierarchy()) CallEnable(c);
  }
}

void Engine::OnComponentEnabledChanged(Component* c) {
  // Before Awake the new value of enabled_ is simply left for Activate to read.
  if (!c->object_->activeInHierarchy() || !c->awoken_) return;
  if (c->enabled_ && !c->enable_called_)
    CallEnable(c);
  else if (!c->enabled_ && c->enable_called_)
    CallDisable(c);
}

// Everything that went off is disabled before anything that came on is enabled. The objects are
// held by Ref and tested again, because a hook in the first loop may destroy or switch off one
// that is still due in the second.
void Engine::OnActivationChanged(GameObject* o) {
  std::vector<GameObject*> on, off;
  o->UpdateHierarchyActivation(on, off);
  std::vector<Ref<GameObject>> on_refs(on.begin(), on.end()), off_refs(off.begin(), off.end());
  for (auto& r : off_refs)
    if (r) Deactivate(r.get());
  for (auto& r : on_refs)
    if (r && r->activeInHierarchy()) Activate(r.get());
}

void Engine::Reparent(GameObject* child, GameObject* np) {
  if (np && !np->live_) {
    Log::Error("SetParent: '{}' cannot move under the template '{}'", child->path(), np->path());
    return;
  }
  auto& from = child->parent_ ? child->parent_->children_ : roots_;
  // Carries ownership from the old list to the new one. If the child is not in the list its
  // parent_ points to, nothing is changed.
  std::unique_ptr<GameObject> owned;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == child) {
      owned = std::move(*it);
      from.erase(it);
      break;
    }
  if (!owned) return;
  child->parent_ = np;
  if (np)
    np->children_.push_back(std::move(owned));
  else
    roots_.push_back(std::move(owned));
  // A child that was not live yet enters the running scene through this move, so it is listed and
  // woken as a new object would be. A live one gets hooks only where its active state changes.
  if (!child->live_) {
    std::vector<GameObject*> on, off;
    child->UpdateHierarchyActivation(on, off);
    MakeLive(child);
    WakeTree(child);
  } else {
    OnActivationChanged(child);
    // A behaviour waking with the scene may move an object of the same scene that has not had
    // its turn yet; once moved it is out of the tree still to be woken, so it wakes here.
    if (waking_scene_ && child->activeInHierarchy()) WakeTree(child);
  }
}

// The mark goes on the topmost ancestor because a scene load tests roots alone, so the whole tree
// around the object survives.
void Engine::DontDestroyOnLoad(GameObject* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;
  o->kept_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
  // With a slash, the first part must name a root and the rest is looked up beneath it:
  // "Level/Door" and "/Level/Door" both look for Door under Level. If several roots share the
  // name, each is tried until one gives an active object.
  if (name.find('/') != std::string_view::npos) {
    if (name.front() == '/') name.remove_prefix(1);
    size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : name.substr(slash + 1);
    for (auto& r : roots_) {
      if (!r->alive() || r->name() != first) continue;
      Transform* t = r->transform().Find(rest);
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  // A depth-first search with its own stack. Pushing in reverse makes objects come off in scene
  // order, so among equal names the first in the scene wins. Inactive objects are dropped together
  // with what lies below them.
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->alive() || !o->activeInHierarchy()) continue;
    if (o->name() == name) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  return nullptr;
}

// Results come in scene order, parents before children, which is what makes FindWithTag return the
// first match in the scene.
std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out, all;
  for (auto& r : roots_) CollectTree(r.get(), all);
  for (GameObject* o : all)
    if (o->alive() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
  return out;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// Queues the target's token rather than its pointer, so one that dies sooner by another path is
// passed over. The delay runs in scaled time and so stands still while the time scale is 0.
void Engine::Destroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  if (delay > 0)
    delayed_destroys_.push_back({target->token(), clock_.time + delay});
  else
    destroy_queue_.push_back(target->token());
}

// The hooks run before this returns, but the memory stays until CollectGarbage, so pointers held
// further up the call stack still point to an object.
void Engine::DestroyImmediate(Object* target) {
  if (target && target->alive()) DestroyNow(target);
}

void Engine::DestroyNow(Object* target) {
  if (auto* o = dynamic_cast<GameObject*>(target))
    DestroyObjectTree(o);
  else if (auto* c = dynamic_cast<Component*>(target))
    DestroyComponent(c);
}

void Engine::DestroyObjectTree(GameObject* root) {
  // The doomed_ mark stops a second pass when a hook run from here destroys the same object again.
  // For the same reason the loop below leaves out a part of the tree that is already being
  // destroyed.
  if (!root->alive() || root->doomed_) return;
  std::vector<GameObject*> all;
  CollectTree(root, all);
  std::vector<Ref<GameObject>> refs;
  for (GameObject* o : all) {
    if (o->doomed_) continue;
    o->doomed_ = true;
    refs.emplace_back(o);
  }
  // Every OnDisable (bodies leave the world there), then every OnDestroy.
  for (auto& r : refs)
    if (r && r->live_)
      for (size_t i = 0; i < r->components_.size(); ++i) {
        Component* c = r->components_[i].get();
        StopRoutines(c);
        if (c->alive() && c->enable_called_) CallDisable(c);
      }
  for (auto& r : refs)
    if (r && r->live_)
      for (size_t i = 0; i < r->components_.size(); ++i) {
        Component* c = r->components_[i].get();
        // A behaviour that never woke gets no OnDestroy, so Awake and OnDestroy stay paired.
        if (c->alive() && c->awoken_ && !c->destroy_called_) {
          c->destroy_called_ = true;
          c->OnDestroy();
        }
      }
  // Invalidated only after the last OnDestroy, so those hooks can still reach the other objects of
  // the tree through a Ref.
  for (auto& r : refs) {
    if (!r) continue;
    GameObject* o = r.get();
    for (auto& c : o->components_) {
      c->runs_hooks_ = false;
      c->Invalidate();
    }
    o->Invalidate();
  }
  // Detach the root; its memory goes at the end of the frame with everything below it.
  auto& from = root->parent_ ? root->parent_->children_ : roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == root) {
      graveyard_.push_back(std::move(*it));
      from.erase(it);
      break;
    }
  lists_dirty_ = true;
}

// The same order as for a whole tree: routines stop, then OnDisable, OnDestroy, invalidation, and
// the move to a graveyard. Other behaviours of the object are left as they are.
void Engine::DestroyComponent(Component* c) {
  if (!c->alive()) return;
  StopRoutines(c);
  if (c->enable_called_) CallDisable(c);
  if (c->awoken_ && !c->destroy_called_) {
    c->destroy_called_ = true;
    c->OnDestroy();
  }
  c->runs_hooks_ = false;
  c->Invalidate();
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      component_graveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  lists_dirty_ = true;
}

// The lists are purged before the graveyards are emptied, because the test reads each behaviour
// through a raw pointer that must still be good. Call it only when none of these lists is being
// walked.
void Engine::CollectGarbage() {
  if (!lists_dirty_) return;
  lists_dirty_ = false;
  auto dead = [](Component* c) { return !c->alive(); };
  std::erase_if(updaters_, dead);
  std::erase_if(fixed_updaters_, dead);
  std::erase_if(late_updaters_, dead);
  for (auto& [type, list] : listed_) std::erase_if(list, dead);
  std::erase_if(start_queue_, [](const Ref<Component>& r) { return !r; });
  std::erase_if(routines_, [](RoutineEntry& e) {
    if (e.owner) return false;
    if (e.handle) e.handle.destroy();
    return true;
  });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.owner; });
  graveyard_.clear();
  component_graveyard_.clear();
}

// Modules run in the order they were added, and adding one twice has no effect. Only the pointer
// is kept, so a module must be removed before it is destroyed.
void Engine::AddModule(EngineModule* module) {
  if (std::find(modules_.begin(), modules_.end(), module) == modules_.end())
    modules_.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) {
  std::erase(modules_, module);
}

// Only passes the news on to behaviours that are awake; the clock is not touched. They are held by
// Ref because a hook may destroy others further down the list.
void Engine::SetApplicationPaused(bool paused) {
  std::vector<Component*> all;
  for (auto& r : roots_) r->GetComponentsInChildren<Component>(all, true);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& c : refs)
    if (c && c->awake()) c->OnApplicationPause(paused);
}

// Scenes

bool Engine::LoadScene(int build_index) {
  if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
    Log::Error("[Engine] LoadScene: {}", NoSceneText(build_index));
    return false;
  }
  // Only noted here and carried out at the end of the frame, so the caller's own scene is still
  // there when this returns. A later request in the same frame replaces it.
  pending_scene_ = build_list_[build_index];
  return true;
}

bool Engine::LoadScene(const std::string& name) {
  // Checks only that the file exists. Mistakes inside it show up when the load is applied, after
  // this has returned true.
  if (!resources_->Exists("scenes/" + name + ".json")) {
    Log::Error("LoadScene: no scene named '{}'", name);
    return false;
  }
  pending_scene_ = name;
  return true;
}

void Engine::ApplyPendingSceneLoad() {
  if (!pending_scene_) return;
  std::string name = *pending_scene_;
  // Cleared before the load, so a broken scene is not tried again each frame, and a load asked for
  // by a waking behaviour is kept for the end of the next frame.
  pending_scene_.reset();
  try {
    LoadSceneNow(name);
  } catch (const std::exception& e) {
    Log::Error("scene load failed, the current scene stays: {}", e.what());
  }
}

// Unlike LoadScene, this loads at once and throws on a bad index.
void Engine::LoadSceneNow(int build_index) {
  if (build_index < 0 || build_index >= static_cast<int>(build_list_.size()))
    throw LoadError(NoSceneText(build_index));
  LoadSceneNow(build_list_[build_index]);
}

// Builds the scene apart from the running one: the objects belong to the returned value, are not
// in roots_, and have not been woken. Errors are thrown, and the half-built objects go with the
// local value.
Engine::BuiltScene Engine::BuildScene(const std::string& name) {
  const std::string file = "scenes/" + name + ".json";
  Json doc = resources_->LoadJson(file);
  JsonFile::RequireHeader(doc, resources_->PathFor(file)->string(), "kavro-scene", 1);
  if (!doc.contains("objects") || !doc["objects"].is_array())
    throw LoadError(file + ": objects: expected a list of objects");
  if (doc["objects"].size() > static_cast<size_t>(LoadLimits::kObjectsPerFile))
    throw LoadError(Error{resources_->PathFor(file)->string(),
                          {},
                          "objects",
                          fmt::format("{} root objects is more than a scene may hold (the limit "
                                      "of objects per file)",
                                      doc["objects"].size()),
                          fmt::format("at most {} objects", LoadLimits::kObjectsPerFile)}
                        .Text());

  BuiltScene scene;
  scene.candidate.name = name;
  auto it = std::find(build_list_.begin(), build_list_.end(), name);
  // A scene can be loaded by name without being in the build list; its index is then -1.
  scene.candidate.build_index =
      it == build_list_.end() ? -1 : static_cast<int>(it - build_list_.begin());
  scene.candidate.file = resources_->PathFor(file)->string();
  SceneBuilder builder(scene.candidate.file, SceneBuilder::RefBase::SceneRoots, types_,
                       resources_.get());
  for (auto& oj : doc["objects"]) scene.objects.push_back(builder.Build(oj));
  for (auto& b : scene.objects) scene.candidate.roots.push_back(b.get());
  std::vector<GameObject*> resolve_in = scene.candidate.roots;
  // Objects kept across loads are offered too, so that references in the new scene can point at
  // them.
  for (auto& r : roots_)
    if (r->alive() && r->kept_) resolve_in.push_back(r.get());
  // Done after all objects are built, so a reference may name an object that comes later in the
  // file.
  builder.ResolveAll(resolve_in);
  return scene;
}

void Engine::InspectScene(const std::string& name,
                          const std::function<void(const SceneCandidate&)>& inspect) {
  // The built scene is destroyed when this returns, so the callback must not keep pointers from
  // the candidate.
  const BuiltScene scene = BuildScene(name);
  inspect(scene.candidate);
}

void Engine::LoadSceneNow(const std::string& name) {
  // Build the whole new scene before the old one goes, so a broken file changes nothing.
  BuiltScene scene = BuildScene(name);
  // Runs while the old scene is still whole, so a check that throws leaves it in place.
  if (scene_check_) scene_check_(scene.candidate);
  std::vector<std::unique_ptr<GameObject>>& built = scene.objects;

  std::vector<GameObject*> old;
  for (auto& r : roots_)
    if (r->alive() && !r->kept_) old.push_back(r.get());
  for (GameObject* o : old) DestroyNow(o);
  delayed_destroys_.clear();
  CollectGarbage();

  // Set before anything wakes, so an Awake that asks for the active scene gets the new one.
  active_scene_.name = name;
  active_scene_.build_index = scene.candidate.build_index;

  std::vector<GameObject*> adopted;
  for (auto& b : built) {
    GameObject* raw = b.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(b));
    std::vector<GameObject*> on, off;
    raw->active_in_hierarchy_ = !raw->active_self_;
    raw->UpdateHierarchyActivation(on, off);
    // All roots are made live in this loop and woken in the next, so an Awake in the first root
    // can already find objects in the last.
    MakeLive(raw);
    adopted.push_back(raw);
  }
  // Every behaviour of the scene wakes before any of them starts.
  std::vector<Ref<GameObject>> refs(adopted.begin(), adopted.end());
  PlayerPrefs::Batch one_commit;  // the preferences written while the scene wakes
  waking_scene_ = true;
  for (auto& r : refs)
    if (r) WakeTree(r.get());
  waking_scene_ = false;
  Log::Info("scene '{}' loaded (build index {})", name, active_scene_.build_index);
}

// Time

namespace {
const Clock* CurrentClock() {
  return g_current ? &g_current->clock() : nullptr;
}
}  // namespace

// Within a fixed step this gives the fixed delta, since Frame swaps the clock's value; the same
// code can thus be used in Update and FixedUpdate.
float Time::deltaTime() {
  return CurrentClock() ? CurrentClock()->delta_time : 0;
}
float Time::unscaledDeltaTime() {
  return CurrentClock() ? CurrentClock()->unscaled_delta_time : 0;
}
float Time::fixedDeltaTime() {
  return CurrentClock() ? CurrentClock()->fixed_delta_time : kFixedDeltaTime;
}
float Time::time() {
  return CurrentClock() ? static_cast<float>(CurrentClock()->time) : 0;
}
// Keeps the precision that time() loses: at 100000 seconds neighbouring float values lie about
// 0.008 apart, close to half a frame at 60 frames per second.
double Time::timeAsDouble() {
  return CurrentClock() ? CurrentClock()->time : 0;
}
float Time::unscaledTime() {
  return CurrentClock() ? static_cast<float>(CurrentClock()->unscaled_time) : 0;
}
// The sum of the frame times so far, so it does not move within a frame.
float Time::realtimeSinceStartup() {
  return unscaledTime();
}
float Time::timeScale() {
  return CurrentClock() ? CurrentClock()->time_scale : 1;
}
// A negative scale counts as 0. At 0, Update still runs with a delta of 0, while delayed calls and
// waits in scaled time stand still.
void Time::SetTimeScale(float s) {
  if (g_current) g_current->clock().time_scale = s < 0 ? 0 : s;
}
int64_t Time::frameCount() {
  return CurrentClock() ? CurrentClock()->frame_count : 0;
}

}  // namespace engine
