#include "app/fourfold/Autopilot.h"

#include "app/fourfold/GameSimulation.h"
#include "heroes/PlatformerPlayerController.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/Network.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"

namespace {

// Frames between two taps (of the screen or the jump button) while playing.
constexpr uint64_t TapEveryFrames = 4;
// Hazards nearer than this are fled in scenes without a route.
constexpr float ThreatDistance = 4.0f;

}  // namespace

Autopilot::Autopilot(App& app) : _app(&app) {
    app.AddSceneLoadedListener([this](const std::string&, bool) { ++_loads; });
}

GameObject* Autopilot::HeroOfSeat(const Scene& scene, int seat) {
    for (GameObject* hero : scene.FindGameObjectsWithTag("Player")) {
        auto* id = hero->GetComponent<OnlinePlayerIdentificator>();
        if (id != nullptr && id->ID() == seat) {
            return hero;
        }
    }
    return nullptr;
}

Vector2 Autopilot::StickTowardsRoute(const Scene& scene, Vector2 from) {
    Vector2 best{from.x + 8.0f, from.y};
    for (GameObject* point : scene.FindGameObjectsWithTag("BotMovePoint")) {
        const Vector2 p = point->GetTransform().Position().XY();
        if (p.x > from.x + 0.3f && p.x < best.x) {
            best = p;
        }
    }
    return (best - from).Normalized();
}

Vector2 Autopilot::StickAwayFromThreats(const Scene& scene, Vector2 from) {
    Vector2 away;
    for (const char* tag : {"Bomb", "BombLocal", "BotAvoidPoint"}) {
        for (GameObject* threat : scene.FindGameObjectsWithTag(tag)) {
            const Vector2 offset = threat->GetTransform().Position().XY() - from;
            const float distance = offset.Magnitude();
            if (distance > 0.0f && distance < ThreatDistance) {
                away = away - offset * (1.0f / distance);
            }
        }
    }
    return away.Magnitude() > 0.0f ? away.Normalized() : Vector2{};
}

void Autopilot::TapScreen(const Scene& scene, ScriptedInput& input) {
    const Vector2 size = Screen::Of(scene.GetApp()).Size();
    // Try a few spots from the middle outwards; the first one free of UI takes the tap.
    for (Vector2 spot :
         {Vector2{0.5f, 0.5f}, Vector2{0.25f, 0.6f}, Vector2{0.75f, 0.6f}, Vector2{0.5f, 0.8f}}) {
        const Vector2 at{size.x * spot.x, size.y * spot.y};
        if (UiEvents::Raycast(scene, at) == nullptr) {
            input.Click(at);
            return;
        }
    }
}

bool Autopilot::ClickButtonCalling(const Scene& scene, std::string_view operation,
                                   ScriptedInput& input) {
    for (Button* button : scene.FindObjectsOfType<Button>()) {
        if (!button->Operable()) {
            continue;
        }
        for (const UiCall& call : button->OnClick().Calls()) {
            const auto* rect = button->GetComponent<UiRect>();
            if (call.Operation == operation && rect != nullptr) {
                const UiBox box = rect->ScreenBox();
                input.Click(box.Min + box.Size * 0.5f);
                return true;
            }
        }
    }
    return false;
}

void Autopilot::OnSceneLoaded() {
    _seenLoads = _loads;
    _sceneSeconds = 0.0;
    _hintPressed = false;
    _leaderboardSeenAt = -1.0;
    _leaderboardPresses = 0;
    if (_driving) {
        ScriptedInput& input = GameSimulation::InputOf(*_app);
        input.SetAxis("Horizontal", 0.0f);
        input.SetAxis("Vertical", 0.0f);
        _driving = false;
    }
}

void Autopilot::Drive(Scene& scene, ScriptedInput& input) {
    auto* driver = scene.FindObjectOfType<PlatformerPlayerController>();
    NetworkPlayer* local = Network::LocalPlayer();
    GameObject* hero =
        local != nullptr ? HeroOfSeat(scene, GameServerSystem::GetID(*local)) : nullptr;
    if (driver == nullptr || hero == nullptr) {
        return;
    }
    const bool tapFrame = _frames % TapEveryFrames == 0;
    switch (driver->ControlType()) {
        case PlayerControlType::ClicksHorizontal:
            if (tapFrame) {
                TapScreen(scene, input);
            }
            break;
        case PlayerControlType::Side:
            input.SetAxis("Horizontal", 1.0f);
            if (tapFrame) {
                input.TapButton("JumpButton");
            }
            break;
        default: {
            const Vector2 at = hero->GetTransform().Position().XY();
            const bool routed = !scene.FindGameObjectsWithTag("BotMovePoint").empty();
            Vector2 stick = routed ? StickTowardsRoute(scene, at) : StickAwayFromThreats(scene, at);
            if (driver->Inversed()) {
                stick = -stick;  // the scene reverses the stick, so push the other way
            }
            input.SetAxis("Horizontal", stick.x);
            input.SetAxis("Vertical", stick.y);
            break;
        }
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
    ScriptedInput& input = GameSimulation::InputOf(*_app);

    if (!_hintPressed && _sceneSeconds >= ReactionSeconds &&
        scene.FindObjectOfType<GameHintPanelController>() != nullptr) {
        _hintPressed = ClickButtonCalling(scene, "ReadyClicked", input);
    }

    auto* controller = scene.FindObjectOfType<GameController>();
    const bool playing = controller != nullptr && controller->IsGameActive();
    if (playing) {
        Drive(scene, input);
    } else if (_driving) {
        input.SetAxis("Horizontal", 0.0f);
        input.SetAxis("Vertical", 0.0f);
    }
    _driving = playing;

    auto* leaderboard = scene.FindObjectOfType<Leaderboard>();
    if (leaderboard == nullptr || leaderboard->Type() != LeaderboardType::InGame) {
        return;
    }
    if (_leaderboardSeenAt < 0.0) {
        _leaderboardSeenAt = _sceneSeconds;
    }
    const double due = _leaderboardSeenAt + ReactionSeconds * (_leaderboardPresses + 1);
    if (_leaderboardPresses < 2 && _sceneSeconds >= due &&
        ClickButtonCalling(scene, "NextClicked", input)) {
        ++_leaderboardPresses;
    }
}
