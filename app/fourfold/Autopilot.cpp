#include "app/fourfold/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "heroes/BotMovePointIndex.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/PlatformerPlayerController.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/QuizGameController.h"
#include "platform/engine/App.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/Network.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"
#include "scenery/SceneMover.h"

namespace {

// Frames between two taps (of the screen or the jump button) while playing.
constexpr uint64_t TapEveryFrames = 4;
// Height of a hero's centre above its feet, where the racing bots measure their route from.
constexpr float HeroCentreHeight = 0.5f;
// A route point counts as ahead beyond this distance along the scroll.
constexpr float MinAhead = 0.3f;
// A side runner has reached its point within MinAhead along and ReachedAcross across the
// scroll; it has passed it beyond MinAhead behind and within PassedAcross across (a jump's
// height over a point on its way, not a point on the far side of a climb).
constexpr float ReachedAcross = 1.0f;
constexpr float PassedAcross = 2.5f;
// A side runner going slower than this (units per second) is blocked and jumps.
constexpr float BlockedSpeed = 2.0f;
// How many seconds of its run ahead of a hero the autopilot looks for a jump mark: two frames.
constexpr float JumpLookAhead = 2.0f / 30.0f;
// A fleeing hero beyond these distances from the middle turns back inwards.
constexpr float CorneredX = 6.5f;
constexpr float CorneredY = 3.0f;
// How often the autopilot presses the right answer of a quiz.
constexpr float QuizRightChance = 2.0f / 3.0f;
// Hazards nearer than this are fled in scenes without a route.
constexpr float ThreatDistance = 4.0f;

}  // namespace

// The autopilot's generator starts from a copy of the app's, so that the game's own draws stay
// as they would be without it.
Autopilot::Autopilot(App& app) : _app(&app), _random(Random(app.GetRandom()).NextBits()) {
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

std::optional<Vector2> Autopilot::RoutePointAhead(const Scene& scene, Vector2 from, Vector2 along) {
    std::optional<Vector2> best;
    float bestAhead = 0.0f;
    for (GameObject* point : scene.FindGameObjectsWithTag("BotMovePoint")) {
        const Vector2 p = point->GetTransform().Position().XY();
        const float ahead = Vector2::Dot(p - from, along);
        if (ahead > MinAhead && (!best || ahead < bestAhead)) {
            best = p;
            bestAhead = ahead;
        }
    }
    return best;
}

Vector2 Autopilot::StickTowardsRoute(const Scene& scene, Vector2 from, Vector2 along) {
    constexpr float NoRouteAhead = 8.0f;
    std::optional<Vector2> point = RoutePointAhead(scene, from, along);
    if (!point || Vector2::Dot(*point - from, along) > NoRouteAhead) {
        return along;
    }
    return (*point - from).Normalized();
}

std::optional<Vector2> Autopilot::NextIndexedPoint(const Scene& scene, Vector2 from, int& reached) {
    constexpr float Reached = 0.6f;
    std::vector<std::pair<int, Vector2>> points;
    int last = 0;
    for (GameObject* object : scene.FindGameObjectsWithTag("BotMovePoint")) {
        if (const auto* index = object->GetComponent<BotMovePointIndex>()) {
            points.emplace_back(index->Index, object->GetTransform().Position().XY());
            last = std::max(last, index->Index);
        }
    }
    if (points.empty()) {
        return std::nullopt;
    }
    if (reached + 1 > last) {
        reached = 0;  // a new lap
    }
    std::optional<Vector2> target;
    float best = 0.0f;
    for (const auto& [index, p] : points) {
        const float distance = (p - from).Magnitude();
        if ((index != reached + 1 && index != reached + 2) || (target && distance >= best)) {
            continue;
        }
        if (distance < Reached) {
            reached = index;
            return from;  // the next point is picked on the coming frame
        }
        target = p;
        best = distance;
    }
    return target ? target : std::optional<Vector2>(from);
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

GameObject* Autopilot::WeaponHolder(const Scene& scene) {
    for (auto* id : scene.FindObjectsOfType<OnlinePlayerIdentificator>()) {
        GameObject& hero = id->GetGameObject();
        const auto* mover = hero.GetComponent<CharacterMoveController>();
        if (hero.CompareTag("Untagged") && mover != nullptr && mover->IsEnabled()) {
            return &hero;
        }
    }
    return nullptr;
}

Vector2 Autopilot::StickTowardsNearestHero(const Scene& scene, Vector2 from) {
    std::optional<Vector2> best;
    for (GameObject* hero : scene.FindGameObjectsWithTag("Player")) {
        const Vector2 p = hero->GetTransform().Position().XY();
        if (!best || (p - from).Magnitude() < (*best - from).Magnitude()) {
            best = p;
        }
    }
    return best ? (*best - from).Normalized() : Vector2{};
}

Vector2 Autopilot::StickAwayFrom(Vector2 chaser, Vector2 from) {
    // Away from the chaser, bent towards the middle of the screen near its edges so as not to
    // be cornered.
    Vector2 away = (from - chaser).Normalized();
    if (std::abs(from.x) > CorneredX || std::abs(from.y) > CorneredY) {
        away = away + (Vector2{} - from).Normalized();
    }
    return away.Normalized();
}

bool Autopilot::AtJumpCue(const Scene& scene, Vector2 at) {
    std::vector<GameObject*> areas = scene.FindGameObjectsWithTag("BotJumpArea");
    if (areas.empty()) {
        return true;
    }
    return std::any_of(areas.begin(), areas.end(), [at](GameObject* area) {
        const auto* collider = area->GetComponent<Collider2D>();
        return collider != nullptr && collider->Bounds().Contains(at);
    });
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
                                   ScriptedInput& input, std::optional<int> intValue) {
    for (Button* button : scene.FindObjectsOfType<Button>()) {
        if (!button->Operable()) {
            continue;
        }
        for (const UiCall& call : button->OnClick().Calls()) {
            const auto* rect = button->GetComponent<UiRect>();
            const bool argumentFits =
                !intValue || (call.Argument == UiArgument::Int && call.IntValue == *intValue);
            if (call.Operation == operation && argumentFits && rect != nullptr) {
                const UiBox box = rect->ScreenBox();
                input.Click(box.Min + box.Size * 0.5f);
                return true;
            }
        }
    }
    return false;
}

void Autopilot::AnswerQuiz(Scene& scene, ScriptedInput& input) {
    const auto* quiz = scene.FindObjectOfType<QuizGameController>();
    if (quiz == nullptr || !quiz->CurrentTask()) {
        return;
    }
    if (quiz->TaskNumber() != _quizTask) {
        // Right about two times in three; otherwise one of the other three buttons.
        const int right = quiz->CurrentTask()->correct_answer;
        _quizChoice = right;
        if (_random.NextValue() > QuizRightChance) {
            _quizChoice = 1 + (right - 1 + _random.NextInt(1, 4)) % 4;
        }
        _quizTask = quiz->TaskNumber();
        _quizSeenAt = _sceneSeconds;
        _quizAnswered = false;
    }
    if (!_quizAnswered && _sceneSeconds >= _quizSeenAt + ReactionSeconds) {
        _quizAnswered = ClickButtonCalling(scene, "AnswerClicked", input, _quizChoice);
    }
}
void Autopilot::OnSceneLoaded() {
    _seenLoads = _loads;
    _sceneSeconds = 0.0;
    _hintPressed = false;
    _quizTask = 0;
    _quizAnswered = false;
    _leaderboardSeenAt = -1.0;
    _leaderboardPresses = 0;
    _routeIndex = 0;
    _sideTarget.reset();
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
    const int seat = local != nullptr ? GameServerSystem::GetID(*local) : 0;
    GameObject* holder = WeaponHolder(scene);
    const bool holding =
        holder != nullptr && holder->GetComponent<OnlinePlayerIdentificator>()->ID() == seat;
    GameObject* hero = holding ? holder : HeroOfSeat(scene, seat);
    if (driver == nullptr || hero == nullptr) {
        return;
    }
    const bool tapFrame = _frames % TapEveryFrames == 0;
    const Vector2 at = hero->GetTransform().Position().XY();
    const bool routed = !scene.FindGameObjectsWithTag("BotMovePoint").empty();
    Vector2 along{1.0f, 0.0f};
    if (const auto* mover = scene.FindObjectOfType<SceneMover>()) {
        along = mover->GetDirection().XY().Normalized();
    }
    Vector2 stick;
    if (holding) {
        stick = StickTowardsNearestHero(scene, at);
    } else if (holder != nullptr) {
        stick = StickAwayFrom(holder->GetTransform().Position().XY(), at);
    } else if (!routed) {
        stick = StickAwayFromThreats(scene, at);
    } else if (auto target =
                   NextIndexedPoint(scene, at + Vector2{0.0f, HeroCentreHeight}, _routeIndex)) {
        stick = (*target - at - Vector2{0.0f, HeroCentreHeight}).Normalized();
    } else if (driver->ControlType() == PlayerControlType::Side) {
        // A jump lifts the feet past the next point's height, so the side runner keeps its
        // point until it stands at it or has clearly passed it.
        const float ahead = _sideTarget ? Vector2::Dot(*_sideTarget - at, along) : 0.0f;
        const Vector2 offset = _sideTarget ? *_sideTarget - at : Vector2{};
        const float across = std::abs(along.x * offset.y - along.y * offset.x);
        const bool reached = ahead < MinAhead && across < ReachedAcross;
        const bool passed = ahead < -MinAhead && across < PassedAcross;
        if (!_sideTarget || reached || passed) {
            _sideTarget = RoutePointAhead(scene, at, along);
        }
        stick = _sideTarget ? (*_sideTarget - at).Normalized() : along;
    } else {
        stick = StickTowardsRoute(scene, at, along);
    }
    switch (driver->ControlType()) {
        case PlayerControlType::ClicksHorizontal:
            if (tapFrame) {
                TapScreen(scene, input);
            }
            break;
        case PlayerControlType::Side: {
            // Runs towards the route's side, or right without a route, and jumps at the
            // course's jump marks, looking a short step ahead so that a fast run does not pass
            // one between two frames, and, on a course that runs sideways, when something holds it
            // back.
            const float run = stick.x < -0.05f ? -1.0f : (stick.x > 0.05f || !routed ? 1.0f : 0.0f);
            input.SetAxis("Horizontal", run);
            const Vector2 centre = at + Vector2{0.0f, HeroCentreHeight};
            const auto* body = hero->GetComponent<Rigidbody2D>();
            const float step = body != nullptr ? body->Velocity().x * JumpLookAhead : 0.0f;
            const bool blocked = body != nullptr && run != 0.0f && std::abs(along.x) > 0.5f &&
                                 std::abs(body->Velocity().x) < BlockedSpeed &&
                                 _sceneSeconds - _playSince > ReactionSeconds;
            const bool cue = blocked || AtJumpCue(scene, centre) ||
                             AtJumpCue(scene, centre + Vector2{step, 0.0f});
            if (cue && _frames % 2 == 0) {
                input.TapButton("JumpButton");
            }
            break;
        }
        default:
            if (driver->Inversed()) {
                stick = -stick;  // the scene reverses the stick, so push the other way
            }
            input.SetAxis("Horizontal", stick.x);
            input.SetAxis("Vertical", stick.y);
            break;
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
    if (playing && !_driving) {
        _playSince = _sceneSeconds;
    }
    if (playing) {
        Drive(scene, input);
        AnswerQuiz(scene, input);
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
