#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Invoker.h"
#include "platform/engine/Random.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeKeys.h"

// One client's world: its scene, clock, random generator, delayed calls and timed routines,
// plus the services that platform modules install (physics, network client, input, audio,
// preferences, ...) and the values the game keeps static. Several apps live in one process
// (tests run three clients and a room service together), so nothing per-client is a global:
// static operations of the game reach their state through App::Current().
//
// One frame, App::Step(dt):
//   network notices -> input -> starts -> physics steps at 0.02 s (each: FixedUpdate, the
//   physics step, trigger callbacks) -> Update -> due delayed calls and timed routines ->
//   render -> pending destroys -> scene switch (if one was asked for).
class App {
public:
    struct Options {
        std::string Name;
        uint64_t Seed = 1;
    };

    // Points in the frame where installed systems run.
    enum class Phase { Network, Input, PhysicsStep, Render };

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The app whose frame (or physics step, delayed call, notice) is running; nullptr outside.
    static App* Current();
    // Current(), or, with a logged error, a fallback app so that misuse never crashes.
    static App& Require();

    // Makes `app` current for the lifetime of the scope (scopes nest).
    class Scope {
    public:
        explicit Scope(App& app);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        App* _previous;
    };

    const std::string& Name() const { return _options.Name; }
    uint64_t Seed() const { return _options.Seed; }

    // Runs one frame of `dt` unscaled seconds.
    void Step(float dt);

    // A paused app passes no time: a frame runs only its network phase and its render phase,
    // and when the network phase leaves the app paused, the frame's clock (scaled, unscaled,
    // frame count) is put back, so the scene, physics, delayed calls and routines stand still
    // and a frame that resumes play is the frame that the pause interrupted. Only RealNow
    // moves. A pause asked for during a frame's network phase takes effect in that frame.
    void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }

    Scene& GetScene() { return _scene; }
    Time::State& GetTimeState() { return _time; }
    Random& GetRandom() { return _random; }
    Invoker& GetInvoker() { return _invoker; }
    RoutineScheduler& GetRoutines() { return _routines; }

    // Asks for scene `name` to be loaded at the end of the current frame (or the next frame,
    // when called outside one). The last request of a frame wins.
    void LoadScene(std::string name);
    // Loads scene `name` now; for start-up and tests. Returns whether it loaded.
    bool LoadSceneNow(const std::string& name);
    bool SceneLoadPending() const { return !_pendingScene.empty(); }

    // Builds the objects of a scene by name into the (emptied) scene; false on failure.
    using SceneSource = std::function<bool(App& app, const std::string& name, Scene& scene)>;
    void SetSceneSource(SceneSource source) { _sceneSource = std::move(source); }
    // Scene loaded when a requested scene fails to load ("" for none).
    void SetFallbackScene(std::string name) { _fallbackScene = std::move(name); }
    // Builds an instance of object template `name` into the scene and returns its root, or
    // nullptr on failure (the source logs why). Components of the instance are awoken only
    // after all of its fields are set.
    using TemplateSource =
        std::function<GameObject*(App& app, const std::string& name, Scene& scene)>;
    void SetTemplateSource(TemplateSource source) { _templateSource = std::move(source); }
    // An instance of template `name` at a world position and z rotation (degrees); nullptr,
    // with a logged error, for an unknown or broken template.
    GameObject* Instantiate(const std::string& name, Vector3 position, float rotation = 0.0f);

    // Called after every scene load attempt with the scene's name and whether it loaded.
    using SceneLoadedListener = std::function<void(const std::string& name, bool loaded)>;
    void AddSceneLoadedListener(SceneLoadedListener listener) {
        _sceneLoadedListeners.push_back(std::move(listener));
    }

    // Adds a system that runs at `phase` of every frame (PhysicsStep: once per physics step,
    // after FixedUpdate, with the step's seconds).
    void AddSystem(Phase phase, std::function<void(float dt)> system);

    // A service of type T installed by a platform module, or nullptr.
    template <class T>
    T* Find() const {
        const size_t key = TypeKeys::Of<std::remove_cv_t<T>>();
        return key < _services.size() ? static_cast<T*>(_services[key]) : nullptr;
    }
    // Installs (or replaces) the service of type T; the app owns it.
    template <class T>
    T& Install(std::unique_ptr<T> service) {
        T& ref = *service;
        const size_t key = TypeKeys::Of<std::remove_cv_t<T>>();
        if (key >= _services.size()) {
            _services.resize(key + 1, nullptr);
        }
        _services[key] = &ref;
        _ownedServices.push_back(std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    // Per-app state of type T (the game's static values), made with T{} on first use.
    template <class T>
    T& State() {
        const size_t key = TypeKeys::Of<std::remove_cv_t<T>>();
        if (key >= _state.size() || !_state[key]) {
            // Made before the table is touched: T{} may ask for other state.
            auto made = std::make_shared<T>();
            if (key >= _state.size()) {
                _state.resize(key + 1);
            }
            _state[key] = std::move(made);
        }
        return *static_cast<T*>(_state[key].get());
    }

private:
    void RunPhase(Phase phase, float dt);
    void SwitchScene();

    Options _options;
    Time::State _time;
    Random _random;
    Invoker _invoker;
    RoutineScheduler _routines;
    Scene _scene;
    float _physicsAccumulator = 0.0f;
    bool _inFrame = false;
    bool _paused = false;
    std::string _pendingScene;
    std::string _fallbackScene;
    SceneSource _sceneSource;
    TemplateSource _templateSource;
    std::vector<SceneLoadedListener> _sceneLoadedListeners;
    std::vector<std::pair<Phase, std::function<void(float)>>> _systems;
    std::vector<void*> _services;                       // by type key; null where none is installed
    std::vector<std::shared_ptr<void>> _ownedServices;  // released in reverse install order
    std::vector<std::shared_ptr<void>> _state;          // by type key; null where none is made
};
