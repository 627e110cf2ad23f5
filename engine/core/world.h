// The world: every scene object, the scenes and templates by name, delayed self-calls, routines,
// time, random numbers, input, screen widgets and sound state. Engine (engine/engine.h) adds the
// motion facilities and runs the frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace sky {

class World {
 public:
  World();
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects
  // A new active object. Its components' awake/onEnable run at the next flush: when the scene
  // builder or template that made it returns, or at the start of the next frame.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Marks the object and its children; they are destroyed at the end of the frame.
  void destroy(GameObject* go);
  void destroy(GameObject& go) { destroy(&go); }
  // Runs the first awake/onEnable of every object created since the last flush.
  void flushNew();
  // Ends every object through its onDisable/onDestroy hooks, then frees them all (tear-down).
  void clearObjects();

  // Active objects only unless includeInactive.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (auto* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
  }
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  GameObject* find(std::string_view name, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  // --- scenes and templates
  using SceneBuilder = std::function<void(World&)>;
  using TemplateBuilder = std::function<GameObject&(World&)>;
  void registerScene(std::string name, SceneBuilder build);
  const std::vector<std::string>& sceneNames() const { return sceneOrder_; }  // build order: index 0 starts
  // Takes effect at the end of the frame: every object not kept is destroyed, then the scene is built.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Builds a scene right now (the first scene of a run).
  void loadSceneNow(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }

  void registerTemplate(std::string name, TemplateBuilder build);
  bool hasTemplate(std::string_view name) const;
  // String links (op_link.h): every declared link, and the links that the components of the new
  // objects hold as data, are resolved when a scene has been built; those of a template's objects
  // when it has been instantiated. Each one that does not resolve is an error line, once, and is
  // kept here.
  const std::vector<std::string>& linkProblems() const { return linkProblems_; }
  // Checks now: the declared links and the components under root (every object when null).
  void checkLinks(const GameObject* root = nullptr, bool declared = true);

  // Builds the template (awake/onEnable run before it returns); null with an error line if unknown.
  GameObject* instantiate(std::string_view name, Transform* parent = nullptr);
  GameObject* instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);

  // --- delayed self-calls and routines (used through Behaviour)
  void schedule(Component& target, std::string_view op, double delay, const OpArg& arg);
  void cancelScheduled(const Component& target);
  void cancelScheduled(const Component& target, std::string_view op);
  bool isScheduled(const Component& target, std::string_view op) const;
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  size_t routineCount() const { return routines_.size(); }
  // Calls a published operation, logging an error for an unknown name.
  bool callOperation(Component& target, std::string_view op, const OpArg& arg);

  // --- services
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Ui& ui() { return ui_; }
  Audio& audio() { return audio_; }
  // A screen-resolution request (the front end may honour it).
  glm::ivec2 requestedResolution{1080, 1920};

  // Facilities that components find by type (the physics world, the animator list, ...).
  template <class T>
  void setService(T* s) {
    services_[std::type_index(typeid(T))] = s;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Sends the application pause / resume hook to every behaviour.
  void applicationPause(bool paused);

  // --- frame phases, in the order Engine::step runs them
  void runStarts();
  void runUpdates();
  void runScheduled();
  void runEndOfFrame();  // destruction, then a pending scene load

 private:
  friend class GameObject;
  friend class Component;
  void componentAttached(Component& c);
  void activate(Component& c);    // first awake and onEnable as needed
  void deactivate(Component& c);  // onDisable if onEnable ran
  void destroyNow(GameObject& go);

  struct Invocation {
    Ref<Component> target;
    std::string op;
    OpArg arg;
    double due;
    uint64_t seq;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
  };
  bool stepRoutine(RoutineEntry& r);  // false when finished

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Ref<GameObject>> awaiting_;      // created, not flushed yet
  std::vector<Ref<Component>> startQueue_;     // behaviours awaiting their start
  std::vector<Ref<Component>> behaviours_;     // every behaviour, in creation order
  // The behaviours that have started, in creation order: the only ones an update can reach, and
  // far fewer than all in a scene full of hidden screens and levels.
  struct Started {
    uint64_t order;
    Ref<Component> behaviour;
  };
  std::vector<Started> startedBehaviours_;
  uint64_t behaviourCount_ = 0;
  bool destroyQueued_ = false;
  std::vector<Invocation> invocations_;
  uint64_t invocationSeq_ = 0;
  std::vector<RoutineEntry> routines_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::vector<std::string> sceneOrder_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::string activeScene_;
  std::string pendingScene_;
  std::map<std::type_index, void*> services_;
  std::vector<std::string> linkProblems_;

  Time time_;
  Random random_;
  Input input_;
  Ui ui_{*this};
  Audio audio_;
};

}  // namespace sky
