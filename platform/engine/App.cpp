/*
 * Advances one client's clock, scene and installed systems frame by frame, and loads scenes
 * between frames. Step, LoadSceneNow, Instantiate and the destructor each open a Scope first, so
 * `current` names this app while callbacks run and gets its earlier value back afterwards.
 * LoadScene only records a name; Step passes it to SwitchScene once the frame's work is done.
 * `current` is one plain pointer for the whole process, so two apps must not run on different
 * threads at the same time.
 */
#include "platform/engine/App.h"

#include "platform/engine/Contract.h"
#include "platform/engine/Log.h"

namespace {
App* current = nullptr;
}

App::App(Options options) : _options(std::move(options)), _random(_options.Seed), _scene(*this) {}

App::~App() {
    Scope scope(*this);
    _scene.UnloadAll();
    _invoker.Clear();
    _routines.Clear();
    _systems.clear();
    // Popped one by one because clearing a vector promises no destruction order, and a later
    // service may use an earlier one. State goes last, so services can still reach it while they
    // are destroyed.
    while (!_ownedServices.empty()) {
        _ownedServices.pop_back();
    }
    _services.clear();
    _state.clear();
}

App* App::Current() {
    return current;
}

App& App::Require() {
    if (current != nullptr) {
        return *current;
    }
    static App fallback(Options{"no-app", 1});
    Contract::Broken(
        "An engine service was used outside any app's frame; using a fallback app. "
        "Wrap the call in App::Scope.");
    return fallback;
}

App::Scope::Scope(App& app) : _previous(current) {
    current = &app;
}

App::Scope::~Scope() {
    current = _previous;
}

void App::AddSystem(Phase phase, std::function<void(float)> system) {
    _systems.emplace_back(phase, std::move(system));
}

void App::RunPhase(Phase phase, float dt) {
    for (size_t i = 0; i < _systems.size(); ++i) {
        if (_systems[i].first == phase) {
            _systems[i].second(dt);
        }
    }
}

void App::Step(float dt) {
    Scope scope(*this);
    _inFrame = true;
    if (dt < 0.0f) {
        dt = 0.0f;
    }
    // RealNow moves before the clock is copied, so restoring the copy for a paused frame keeps it.
    _time.RealNow += dt;
    const Time::State before = _time;
    _time.UnscaledDeltaTime = dt;
    _time.DeltaTime = dt * _time.TimeScale;
    _time.UnscaledNow += dt;
    _time.Now += _time.DeltaTime;
    ++_time.FrameCount;

    RunPhase(Phase::Network, dt);
    // Read only after the network phase, which may itself pause or resume the app.
    if (_paused) {
        _time = before;
        RunPhase(Phase::Render, dt);
        _inFrame = false;
        return;
    }
    RunPhase(Phase::Input, dt);
    _scene.RunStarts();

    // A long frame runs at most a quarter second of physics, as engines cap catch-up.
    constexpr float maxPhysicsPerFrame = 0.25f;
    // With TimeScale 1 and steps of 0.02 s, a 1 s frame is cut to 0.25 s: 12 steps run and about
    // 0.01 s carries over.
    _physicsAccumulator = std::min(_physicsAccumulator + _time.DeltaTime, maxPhysicsPerFrame);
    float frameDelta = _time.DeltaTime;
    // A small tolerance keeps 0.02 s frames from drifting into skipped steps.
    while (_physicsAccumulator + 1e-6f >= _time.FixedDeltaTime) {
        _physicsAccumulator -= _time.FixedDeltaTime;
        _time.InFixedStep = true;
        ++_time.FixedSteps;
        // Code in a fixed step reads the step length as DeltaTime; the frame's own value returns
        // before Update.
        _time.DeltaTime = _time.FixedDeltaTime;
        _scene.RunFixedUpdate();
        RunPhase(Phase::PhysicsStep, _time.FixedDeltaTime);
        _time.InFixedStep = false;
        _time.DeltaTime = frameDelta;
    }
    // The tolerance can admit a step slightly early and leave a tiny negative remainder.
    if (_physicsAccumulator < 0.0f) {
        _physicsAccumulator = 0.0f;
    }

    // Runs again so that objects created during the physics steps are started before Update.
    _scene.RunStarts();
    _scene.RunUpdate();
    _invoker.Run(_time.Now);
    _routines.Tick(_time.Now, _time.FrameCount);
    RunPhase(Phase::Render, dt);
    _scene.FlushDestroyed(_time.Now);
    _inFrame = false;
    if (!_pendingScene.empty()) {
        SwitchScene();
    }
}

void App::LoadScene(std::string name) {
    _pendingScene = std::move(name);
}

bool App::LoadSceneNow(const std::string& name) {
    Scope scope(*this);
    _scene.UnloadNonPersistent();
    _scene.BeginLoading(name);
    bool loaded = false;
    if (_sceneSource) {
        loaded = _sceneSource(*this, name, _scene);
    } else {
        Log::Error("Cannot load scene \"{}\": this app has no scene source", name);
    }
    // Runs after a failed load too, as do the listeners, which learn the outcome from `loaded`.
    _scene.FinishLoading();
    for (size_t i = 0; i < _sceneLoadedListeners.size(); ++i) {
        _sceneLoadedListeners[i](name, loaded);
    }
    return loaded;
}

GameObject* App::Instantiate(const std::string& name, Vector3 position, float rotation) {
    Scope scope(*this);
    if (!_templateSource) {
        Log::Error("Cannot instantiate \"{}\": this app has no template source", name);
        return nullptr;
    }
    // The batch stays open until the root is placed, so components awaken at their final position.
    // It is closed for a null root as well.
    _scene.BeginBatch();
    GameObject* root = _templateSource(*this, name, _scene);
    if (root != nullptr) {
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    }
    _scene.EndBatch();
    return root;
}

void App::SwitchScene() {
    // Emptied before loading, so a scene requested during the load stays pending until the end of
    // the next frame.
    std::string name = std::move(_pendingScene);
    _pendingScene.clear();
    // The fallback is tried once, and not when it is the scene that just failed.
    if (!LoadSceneNow(name) && !_fallbackScene.empty() && name != _fallbackScene) {
        Log::Error("Scene \"{}\" failed to load; loading \"{}\" instead", name, _fallbackScene);
        LoadSceneNow(_fallbackScene);
    }
}
