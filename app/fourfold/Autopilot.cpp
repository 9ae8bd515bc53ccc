#include "app/fourfold/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "heroes/BotMovePointIndex.h"
#include "heroes/GateController.h"
#include "heroes/PlatformerPlayerController.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/ObjectsSpawner.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/Network.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"
#include "scenery/Lifetime.h"

namespace {

// Frames between two taps (of the screen or the jump button) while playing.
constexpr uint64_t TapEveryFrames = 4;
// Seconds a new pickup lies before the player notices it.
constexpr float PickupNoticeSeconds = 0.35f;

// How far below a side-view hero's middle a pickup is still caught.
constexpr float SideReachBelow = 0.6f;
// How far sideways a side-view hero gets while a pickup falls one unit.
constexpr float SideReachPerHeight = 3.0f;
// How steeply up a side-view pickup must lie for a jump towards it.
constexpr float JumpForAbove = 0.6f;
// Horizontal speed under which a side-view hero pushing at full stick counts as blocked.
constexpr float BlockedSpeed = 1.0f;
// How far behind the ball a footballer lines up, and how near that spot counts as there.
constexpr float KickRunUp = 1.2f;
constexpr float KickLinedUp = 0.5f;
// How strongly the horizontal part of a field stick steers a side-view hero.
constexpr float SideStickGain = 4.0f;
// Distance from the field's middle within which an idle player stands still.
constexpr float IdleRadius = 2.0f;

// The middle of a hero's body (its origin is at its feet).
Vector2 HeroCentre(const GameObject& hero) {
    return hero.GetTransform().Position().XY() + Vector2{0.0f, 0.5f};
}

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

Vector2 Autopilot::StickAlongNumberedRoute(const Scene& scene, Vector2 from) {
    const std::vector<BotMovePointIndex*> points = scene.FindObjectsOfType<BotMovePointIndex>();
    const BotMovePointIndex* nearest = nullptr;
    int last = 0;
    for (const BotMovePointIndex* point : points) {
        last = std::max(last, point->Index);
        const float distance = (point->GetTransform().Position().XY() - from).Magnitude();
        if (nearest == nullptr ||
            distance < (nearest->GetTransform().Position().XY() - from).Magnitude()) {
            nearest = point;
        }
    }
    if (nearest == nullptr) {
        return Vector2::Zero();
    }
    const int next = nearest->Index % last + 1;
    for (const BotMovePointIndex* point : points) {
        if (point->Index == next) {
            return (point->GetTransform().Position().XY() - from).Normalized();
        }
    }
    return Vector2::Zero();
}

Vector2 Autopilot::StickForFootball(const Scene& scene, Vector2 from, int team) {
    GameObject* ball = scene.FindWithTag("GateBonus");
    const GateController* goal = nullptr;
    for (const GateController* gate : scene.FindObjectsOfType<GateController>()) {
        if (gate->TeamNumber() != team) {
            goal = gate;
        }
    }
    if (ball == nullptr || goal == nullptr) {
        return Vector2::Zero();
    }
    const Vector2 at = ball->GetTransform().Position().XY();
    const Vector2 shot = (goal->GetTransform().Position().XY() - at).Normalized();
    const Vector2 behind = at - shot * KickRunUp;
    const Vector2 toBehind = behind - from;
    // Lined up behind the ball: run through it; otherwise get round to the spot behind it,
    // keeping clear of the ball's side that faces the goal.
    if (toBehind.Magnitude() < KickLinedUp) {
        return shot;
    }
    return toBehind.Normalized();
}

bool Autopilot::IsFieldGame(const Scene& scene) {
    if (scene.FindWithTag("BotMovePoint") != nullptr) {
        return false;  // a course with a route
    }
    return scene.FindObjectOfType<ObjectsSpawner>() != nullptr;
}

Vector2 Autopilot::StickInField(const Scene& scene, Vector2 from, bool sideView) {
    Vector2 pull;
    float nearest = std::numeric_limits<float>::max();
    for (GameObject* pickup : scene.FindGameObjectsWithTag("Bonus")) {
        const auto* lifetime = pickup->GetComponent<Lifetime>();
        if (lifetime != nullptr && lifetime->GetTime() < PickupNoticeSeconds) {
            continue;
        }
        const Vector2 offset = pickup->GetTransform().Position().XY() - from;
        // Side-on, the pickup to take is the lowest one that can still be reached before it
        // falls past; top-down, the nearest.
        float effort = offset.Magnitude();
        if (sideView) {
            const float height = offset.y + SideReachBelow;
            if (height < 0.0f || std::abs(offset.x) > SideReachPerHeight * height + 1.0f) {
                continue;
            }
            effort = height;
        }
        if (effort < nearest) {
            nearest = effort;
            pull = offset.Normalized();
        }
    }
    Vector2 push;
    for (const char* tag : {"Bomb", "BotAvoidPoint"}) {
        for (GameObject* hazard : scene.FindGameObjectsWithTag(tag)) {
            const Vector2 away = from - hazard->GetTransform().Position().XY();
            const float distance = away.Magnitude();
            if (distance < FleeRadius && distance > 1e-4f) {
                push = push + away.Normalized() * ((FleeRadius - distance) / FleeRadius * 3.0f);
            }
        }
    }
    Vector2 stick = pull + push;
    if (stick.Magnitude() < 1e-3f && from.Magnitude() > IdleRadius) {
        stick = Vector2::Zero() - from;  // nothing to do: back towards the middle
    }
    return stick.Magnitude() > 1e-3f ? stick.Normalized() : Vector2::Zero();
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
            if (IsFieldGame(scene)) {
                // Side-on, only the horizontal part steers: full stick unless nearly there.
                const Vector2 field = StickInField(scene, HeroCentre(*hero), true);
                const float x = field.x * SideStickGain;
                // A pickup well above: jump for it.
                if (tapFrame && field.y > JumpForAbove) {
                    input.TapButton("JumpButton");
                }
                input.SetAxis("Horizontal", std::clamp(x, -1.0f, 1.0f));
                // Pushing hard without getting anywhere: something is in the way, jump it.
                const auto* body = hero->GetComponent<Rigidbody2D>();
                if (tapFrame && std::abs(x) >= 1.0f && body != nullptr &&
                    std::abs(body->Velocity().x) < BlockedSpeed) {
                    input.TapButton("JumpButton");
                }
                break;
            }
            input.SetAxis("Horizontal", 1.0f);
            if (tapFrame) {
                input.TapButton("JumpButton");
            }
            break;
        default: {
            Vector2 stick;
            if (scene.FindObjectOfType<GateController>() != nullptr) {
                stick =
                    StickForFootball(scene, HeroCentre(*hero),
                                     GameServerSystem::GetTeam(GameServerSystem::GetID(*local)));
            } else if (IsFieldGame(scene)) {
                stick = StickInField(scene, HeroCentre(*hero));
            } else if (scene.FindObjectOfType<BotMovePointIndex>() != nullptr) {
                stick = StickAlongNumberedRoute(scene, HeroCentre(*hero));
            } else {
                stick = StickTowardsRoute(scene, hero->GetTransform().Position().XY());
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
