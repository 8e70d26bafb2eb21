// Engine: the running game world. It owns the live objects, the active scene, the clock, the
// routine and delayed-call schedulers and the modules (physics, input, rendering) that later
// layers plug in, and runs frames in the order of engine/core/lifecycle.h.
//
// One engine is current at a time (the one constructed last and not yet destroyed); behaviours
// reach it through Engine::Get(). Tests make their own engine and drive it with Frame().
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace engine {

// A plug-in of the frame loop. Hooks run in the order the modules were added.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void BeforeFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterFixedStep() {}
  virtual void Render() {}
};

struct EngineConfig {
  std::filesystem::path assets;  // empty: the build's asset folder, or $KAVRO_ASSETS
  // The player's own data folder (saved progress, copied databases, screenshots); empty: a
  // folder of this process under the system's temporary folder, so tests and tools never write
  // into the player's files. Nothing creates it until something is written there.
  std::filesystem::path user_data;
  uint32_t seed = 1;
  int screen_width = 1080;
  int screen_height = 1920;
};

struct SceneInfo {
  std::string name;
  int build_index = -1;
};

// A scene built from its file with its references resolved, but not live: none of its behaviours
// woke and the running scene is untouched. `roots` are the scene file's own objects (not the
// objects kept across loads); they live only as long as the call that hands them over.
struct SceneCandidate {
  std::string name;
  int build_index = -1;  // -1 for a scene outside the build list
  std::string file;      // the scene file's path
  std::vector<GameObject*> roots;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  static Engine& Get();

  // The frame loop.
  void Frame(float dt);
  void RunFrames(int frames, float dt = 1.0f / 60.0f);
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A live copy of `original` (a template or a live object).
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  void Destroy(Object* target, float delay = 0);
  void DestroyImmediate(Object* target);
  void DontDestroyOnLoad(GameObject* root_or_child);
  // Destroys every object now, kept objects included, with the usual callbacks. Owners of
  // modules call it before taking a module down, so no behaviour outlives what it uses.
  void DestroyAllObjects();

  // Active objects by name, or by path when the name has a '/' ("GameLevel/Balls").
  GameObject* Find(std::string_view name_or_path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (auto& r : roots_)
      if (r->alive())
        if (auto* t = r->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      if (r->alive()) r->GetComponentsInChildren<T>(out, include_inactive);
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // The live behaviours of type T, a class with kListedByEngine, active or not, in the order they
  // became live; a destroyed one stays (reading !alive()) until the end of the frame. What a
  // module visits every frame instead of searching the scene.
  template <class T>
  std::vector<T*> Listed() const {
    static_assert(DeclaresComponentType<T> && T::kListedByEngine,
                  "only classes with kListedByEngine are listed");
    std::vector<T*> out;
    if (auto it = listed_.find(T::StaticTypeId()); it != listed_.end()) {
      out.reserve(it->second.size());
      for (Component* c : it->second) out.push_back(static_cast<T*>(c));
    }
    return out;
  }
  // True when `a` comes before `b` in the scene's order: the order of a depth-first walk from
  // the roots that visits an object's behaviours before its children (the order of
  // FindObjectsOfType). Both must be live.
  bool SceneOrderLess(const Component& a, const Component& b) const;

  // Scenes. The build list comes from assets/project.json ("scenes": [names]).
  const std::vector<std::string>& buildList() const { return build_list_; }
  void SetBuildList(std::vector<std::string> names) { build_list_ = std::move(names); }
  // Loads at the end of this frame; false (and a logged error) for an unknown scene.
  bool LoadScene(int build_index);
  bool LoadScene(const std::string& name);
  // Loads at once, outside the frame loop (start-up, tests); throws LoadError.
  void LoadSceneNow(const std::string& name);
  void LoadSceneNow(int build_index);
  const SceneInfo& activeScene() const { return active_scene_; }
  bool sceneLoadPending() const { return pending_scene_.has_value(); }
  // Runs on every scene load once the new scene is built and before it replaces the running one;
  // a check that throws LoadError refuses the scene, which then changes nothing (LoadSceneNow
  // throws, a load at the end of the frame logs and keeps the current scene). Empty: no check.
  using SceneCheck = std::function<void(const SceneCandidate&)>;
  void SetSceneCheck(SceneCheck check) { scene_check_ = std::move(check); }
  // Builds scene `name` as a load would, hands it to `inspect` without making it live or running
  // the scene check, and discards it. Throws LoadError for a scene that cannot be built.
  void InspectScene(const std::string& name,
                    const std::function<void(const SceneCandidate&)>& inspect);

  // Services.
  Resources& resources() { return *resources_; }
  const std::filesystem::path& assetsPath() const { return config_.assets; }
  const std::filesystem::path& persistentDataPath() const { return config_.user_data; }
  TypeRegistry& types() { return types_; }
  Random& random() { return random_; }
  // Services the game hands its objects through the engine, found by type: whoever owns one
  // (the game session) provides it for as long as it lives and withdraws it (nullptr) before it
  // goes. Service<T>() is null when none is provided.
  template <class T>
  void Provide(T* service) {
    if (service)
      services_[std::type_index(typeid(T))] = service;
    else
      services_.erase(std::type_index(typeid(T)));
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // The slots of SingleInstance<T> (engine/core/single_instance.h), by behaviour type.
  Component* SingleInstanceOf(std::type_index type) const {
    auto it = single_instances_.find(type);
    return it == single_instances_.end() ? nullptr : it->second.get();
  }
  void SetSingleInstance(std::type_index type, Component* c) {
    if (c)
      single_instances_[type] = c;
    else
      single_instances_.erase(type);
  }

  void AddModule(EngineModule* module);
  void RemoveModule(EngineModule* module);
  // The first added module of type T, or null.
  template <class T>
  T* FindModule() const {
    for (EngineModule* m : modules_)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  int screenWidth() const { return screen_width_; }
  int screenHeight() const { return screen_height_; }
  void SetScreenSize(int w, int h) {
    screen_width_ = w;
    screen_height_ = h;
  }
  // Sends OnApplicationPause to every live behaviour.
  void SetApplicationPaused(bool paused);
  // Marks the picture of the frame running now as incomplete (a scene set up over several frames
  // has not yet built all it shows): front ends keep showing the last picture they showed instead
  // of this frame's. Lasts until the next frame begins.
  void HoldPicture() { picture_held_ = true; }
  // Whether the frame last run asked to keep the previous picture.
  bool pictureHeld() const { return picture_held_; }

  // Used by Component.
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  void AddInvoke(Component* owner, const std::string& name, float delay, float rate,
                 std::function<void()> fn);
  void CancelInvokes(Component* owner, const std::string* name);
  bool HasInvoke(const Component* owner, const std::string& name) const;
  void OnComponentAttached(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void OnActivationChanged(GameObject* o);
  void Reparent(GameObject* child, GameObject* new_parent);

 private:
  struct RoutineEntry {
    RoutineId id;
    Ref<Component> owner;
    Routine::Handle handle;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    std::string name;
    double due;
    float rate;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    std::shared_ptr<LifeToken> target;
    double due;
  };

  struct WorldPose {
    Vec3 position;
    Quat rotation;
  };
  GameObject* AdoptRoot(std::unique_ptr<GameObject> root, Transform* parent,
                        const WorldPose* pose = nullptr);
  void MakeLive(GameObject* root);
  void ListComponent(Component* c);
  std::vector<size_t> SceneOrderKey(const Component& c) const;
  void WakeTree(GameObject* root);
  void Activate(GameObject* o);
  void Deactivate(GameObject* o);
  void CallAwake(Component* c);
  void CallEnable(Component* c);
  void CallDisable(Component* c);
  void DestroyNow(Object* target);
  void DestroyObjectTree(GameObject* o);
  void DestroyComponent(Component* c);
  void RunStarts();
  void RunUpdates(uint32_t hook);
  void RunInvokes();
  void RunRoutines(bool end_of_frame);
  bool ResumeRoutine(RoutineEntry& e, bool end_of_frame);
  void CollectGarbage();
  void ApplyPendingSceneLoad();
  // The objects of scene `name`, built and resolved against the kept roots, not yet live.
  struct BuiltScene {
    SceneCandidate candidate;
    std::vector<std::unique_ptr<GameObject>> objects;
  };
  BuiltScene BuildScene(const std::string& name);
  void LoadProjectFile();

  EngineConfig config_;
  Clock clock_;
  double accumulator_ = 0;
  TypeRegistry types_;
  std::unique_ptr<Resources> resources_;
  Random random_;
  std::vector<EngineModule*> modules_;
  std::unordered_map<std::type_index, void*> services_;
  std::unordered_map<std::type_index, Ref<Component>> single_instances_;
  int screen_width_, screen_height_;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> component_graveyard_;
  std::vector<Component*> updaters_, fixed_updaters_, late_updaters_;
  std::unordered_map<ComponentTypeId, std::vector<Component*>> listed_;
  std::vector<Ref<Component>> start_queue_;
  std::vector<std::shared_ptr<LifeToken>> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<RoutineEntry> routines_;
  RoutineId next_routine_id_ = 1;
  std::vector<InvokeEntry> invokes_;
  bool lists_dirty_ = false;
  bool picture_held_ = false;
  bool waking_scene_ = false;  // the behaviours of a freshly built scene are being woken

  std::vector<std::string> build_list_;
  std::string project_problem_;  // why assets/project.json was not used, "" when it was
  // "no scene with build index N ...", with the project file's problem when it had one.
  std::string NoSceneText(int build_index) const;
  SceneInfo active_scene_;
  std::optional<std::string> pending_scene_;
  SceneCheck scene_check_;
};

}  // namespace engine
