#include "app/fourfold/Autopilot.h"

#include "app/fourfold/GameSimulation.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/Leaderboard.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"

namespace {

// Frames between two taps of the jump button while driving.
constexpr uint64_t TapEveryFrames = 6;

}  // namespace

Autopilot::Autopilot(App& app) : _app(&app) {
    app.AddSceneLoadedListener([this](const std::string&, bool) { ++_loads; });
}

void Autopilot::OnSceneLoaded() {
    _seenLoads = _loads;
    _sceneSeconds = 0.0;
    _hintPressed = false;
    _leaderboardSeenAt = -1.0;
    _leaderboardPresses = 0;
    if (_driving) {
        GameSimulation::InputOf(*_app).SetAxis("Horizontal", 0.0f);
        _driving = false;
    }
}

void Autopilot::Tick(float dt) {
    App::Scope scope(*_app);
    if (_seenLoads != _loads) {
        OnSceneLoaded();
    }
    _sceneSeconds += dt;
    ++_frames;
    Scene& scene = _app->GetScene();

    auto* hint = scene.FindObjectOfType<GameHintPanelController>();
    if (hint != nullptr && !_hintPressed && _sceneSeconds >= ReactionSeconds) {
        _hintPressed = true;
        hint->ReadyClicked();
    }

    auto* controller = scene.FindObjectOfType<GameController>();
    const bool playing = controller != nullptr && controller->IsGameActive();
    ScriptedInput& input = GameSimulation::InputOf(*_app);
    if (playing != _driving) {
        _driving = playing;
        input.SetAxis("Horizontal", playing ? 1.0f : 0.0f);
    }
    if (playing && _frames % TapEveryFrames == 0) {
        input.TapButton("JumpButton");
    }

    auto* leaderboard = scene.FindObjectOfType<Leaderboard>();
    if (leaderboard == nullptr || leaderboard->Type() != LeaderboardType::InGame) {
        return;
    }
    if (_leaderboardSeenAt < 0.0) {
        _leaderboardSeenAt = _sceneSeconds;
    }
    const double due = _leaderboardSeenAt + ReactionSeconds * (_leaderboardPresses + 1);
    if (_leaderboardPresses < 2 && _sceneSeconds >= due) {
        ++_leaderboardPresses;
        leaderboard->NextClicked();
    }
}
