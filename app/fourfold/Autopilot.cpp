#include "app/fourfold/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "app/fourfold/GameSimulation.h"
#include "heroes/BotMoveLogicAvoid.h"
#include "heroes/BotMovePointIndex.h"
#include "heroes/CharacterMoveController.h"
#include "heroes/FlappyBirdMoveController.h"
#include "heroes/GateController.h"
#include "heroes/PlatformerPlayerController.h"
#include "match/GameController.h"
#include "match/GameHintPanelController.h"
#include "match/GameServerSystem.h"
#include "match/Leaderboard.h"
#include "match/OnlinePlayerIdentificator.h"
#include "minigames/ObjectsSpawner.h"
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
#include "scenery/Lifetime.h"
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
// A side runner going slower than this (units per second) for longer than BlockedSeconds is
// blocked and jumps; a moment's stop, as against the screen's moving edge, is not.
constexpr float BlockedSpeed = 2.0f;
constexpr double BlockedSeconds = 0.2;
// How many seconds of its run ahead of a hero the autopilot looks for a jump mark: two frames.
constexpr float JumpLookAhead = 2.0f / 30.0f;
// A fleeing hero beyond these distances from the middle turns back inwards.
constexpr float CorneredX = 6.5f;
constexpr float CorneredY = 3.0f;
// How often the autopilot presses the right answer of a quiz.
constexpr float QuizRightChance = 2.0f / 3.0f;
// Hazards nearer than this are fled in scenes without a route.
constexpr float ThreatDistance = 4.0f;
// Seconds a new pickup lies before the player notices it.
constexpr float PickupNoticeSeconds = 0.35f;
// How far below a side-view hero's middle a pickup is still caught.
constexpr float SideReachBelow = 0.6f;
// How far sideways a side-view hero gets while a pickup falls one unit.
constexpr float SideReachPerHeight = 3.0f;
// How steeply up a side-view pickup must lie for a jump towards it.
constexpr float JumpForAbove = 0.6f;
// Horizontal speed under which a side-view collector pushing at full stick counts as blocked.
constexpr float CollectorBlockedSpeed = 1.0f;
// How far behind the ball a footballer lines up, and how near that spot counts as there.
constexpr float KickRunUp = 1.2f;
constexpr float KickLinedUp = 0.5f;
// How strongly the horizontal part of a field stick steers a side-view hero.
constexpr float SideStickGain = 4.0f;
// Distance from the field's middle within which an idle player stands still.
constexpr float IdleRadius = 2.0f;
// A flappy hero has flown clear of a gap once its route point lies this far behind its centre
// (half a pipe and half a hero).
constexpr float GapClearBehind = 1.2f;
// A flappy hero flaps when, this many seconds ahead, it would be more than FlapBand below its
// aim; it aims up to FlapAimError off the gap's route point.
constexpr float FlapLookAhead = 0.25f;
constexpr float FlapBand = 0.15f;
constexpr float FlapAimError = 0.8f;
// Frames between two flaps at the most.
constexpr uint64_t FlapEveryFrames = 2;

// How hard a hazard at a hero's feet pushes it away, against the unit pull of a pickup.
constexpr float FleeStrength = 3.0f;

// The push away from the hazards the bots flee within `radius` of `from`: away from each, falling
// from FleeStrength at the hazard to 0 at `radius`.
Vector2 PushFromThreats(const Scene& scene, Vector2 from, float radius) {
    Vector2 push;
    for (const char* tag : BotMoveLogicAvoid::ThreatTags) {
        for (GameObject* threat : scene.FindGameObjectsWithTag(tag)) {
            const Vector2 away = from - threat->GetTransform().Position().XY();
            const float distance = away.Magnitude();
            if (distance < radius && distance > 1e-4f) {
                push = push + away.Normalized() * ((radius - distance) / radius * FleeStrength);
            }
        }
    }
    return push;
}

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

std::optional<Vector2> Autopilot::NextIndexedPoint(const Scene& scene, Vector2 from, int& reached,
                                                   bool gliding) {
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
    if (gliding) {
        // It overshoots the points, so it heads for the one after the nearest.
        reached =
            std::min_element(points.begin(), points.end(), [from](const auto& a, const auto& b) {
                return (a.second - from).Magnitude() < (b.second - from).Magnitude();
            })->first;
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
    return PushFromThreats(scene, from, ThreatDistance).Normalized();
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
    Vector2 stick = pull + PushFromThreats(scene, from, FleeRadius);
    if (stick.Magnitude() < 1e-3f && from.Magnitude() > IdleRadius) {
        stick = Vector2::Zero() - from;  // nothing to do: back towards the middle
    }
    return stick.Magnitude() > 1e-3f ? stick.Normalized() : Vector2::Zero();
}

std::optional<Vector2> Autopilot::NextGap(const Scene& scene, Vector2 from) {
    std::optional<Vector2> next;
    for (GameObject* point : scene.FindGameObjectsWithTag("BotMovePoint")) {
        const Vector2 p = point->GetTransform().Position().XY();
        if (p.x > from.x - GapClearBehind && (!next || p.x < next->x)) {
            next = p;
        }
    }
    return next;
}

bool Autopilot::FlapDue(float height, float verticalSpeed, float aim) {
    return height + verticalSpeed * FlapLookAhead < aim - FlapBand;
}

void Autopilot::Flap(const Scene& scene, const GameObject& hero, ScriptedInput& input) {
    const Vector2 centre = hero.GetTransform().Position().XY() + Vector2{0.0f, HeroCentreHeight};
    const std::optional<Vector2> gap = NextGap(scene, centre);
    if (gap && gap->x != _flapGapX) {
        _flapGapX = gap->x;
        _flapAimError = _random.NextFloat(-FlapAimError, FlapAimError);
    }
    // Without a gap ahead it holds the middle of the screen.
    const float aim = gap ? gap->y + _flapAimError : 0.0f;
    const auto* body = hero.GetComponent<Rigidbody2D>();
    const float rising = body != nullptr ? body->Velocity().y : 0.0f;
    input.SetAxis("Horizontal", 0.0f);
    if (_frames % FlapEveryFrames == 0 && FlapDue(centre.y, rising, aim)) {
        input.TapButton("JumpButton");
    }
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
        // Right about two times in three where the right answer is known (on the master);
        // otherwise one of the other three buttons. A client that is not the master is not
        // told the right answer before the check, and presses any of the four.
        const int right = quiz->CurrentTask()->correct_answer;
        if (right == 0) {
            _quizChoice = _random.NextInt(1, 5);
        } else {
            _quizChoice = right;
            if (_random.NextValue() > QuizRightChance) {
                _quizChoice = 1 + (right - 1 + _random.NextInt(1, 4)) % 4;
            }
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
    if (hero->GetComponent<FlappyBirdMoveController>() != nullptr) {
        _flyer = hero;
        Flap(scene, *hero, input);
        return;
    }
    const bool tapFrame = _frames % TapEveryFrames == 0;
    const Vector2 at = hero->GetTransform().Position().XY();
    const bool routed = !scene.FindGameObjectsWithTag("BotMovePoint").empty();
    Vector2 along{1.0f, 0.0f};
    if (const auto* mover = scene.FindObjectOfType<SceneMover>()) {
        along = mover->GetDirection().XY().Normalized();
    }
    const Vector2 centre = at + Vector2{0.0f, HeroCentreHeight};
    const bool side = driver->ControlType() == PlayerControlType::Side;
    if (scene.FindObjectOfType<GateController>() != nullptr) {
        const Vector2 stick = StickForFootball(scene, centre, GameServerSystem::GetTeam(seat));
        input.SetAxis("Horizontal", stick.x);
        input.SetAxis("Vertical", stick.y);
        return;
    }
    // Where a hero holds the hammer, the chase decides, also in a hall that a spawner fills.
    if (holder == nullptr && IsFieldGame(scene)) {
        const Vector2 field = StickInField(scene, centre, side);
        if (!side) {
            input.SetAxis("Horizontal", field.x);
            input.SetAxis("Vertical", field.y);
            return;
        }
        // Side-on, only the horizontal part steers: full stick unless nearly there.
        const float x = field.x * SideStickGain;
        // A pickup well above: jump for it.
        if (tapFrame && field.y > JumpForAbove) {
            input.TapButton("JumpButton");
        }
        input.SetAxis("Horizontal", std::clamp(x, -1.0f, 1.0f));
        // Pushing hard without getting anywhere: something is in the way, jump it.
        const auto* body = hero->GetComponent<Rigidbody2D>();
        if (tapFrame && std::abs(x) >= 1.0f && body != nullptr &&
            std::abs(body->Velocity().x) < CollectorBlockedSpeed) {
            input.TapButton("JumpButton");
        }
        return;
    }
    Vector2 stick;
    if (holding) {
        stick = StickTowardsNearestHero(scene, at);
    } else if (holder != nullptr) {
        stick = StickAwayFrom(holder->GetTransform().Position().XY(), at);
    } else if (!routed) {
        stick = StickAwayFromThreats(scene, at);
    } else if (auto target =
                   NextIndexedPoint(scene, centre, _routeIndex,
                                    driver->ControlType() == PlayerControlType::TopDownIce)) {
        stick = (*target - centre).Normalized();
    } else if (side) {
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
            const auto* body = hero->GetComponent<Rigidbody2D>();
            const float step = body != nullptr ? body->Velocity().x * JumpLookAhead : 0.0f;
            const bool slow = body != nullptr && std::abs(body->Velocity().x) < BlockedSpeed;
            if (!slow) {
                _fastAt = _sceneSeconds;
            }
            const bool blocked = slow && run != 0.0f && std::abs(along.x) > 0.5f &&
                                 _sceneSeconds - _fastAt > BlockedSeconds &&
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
    GameObject* flyer = _flyer.Get();
    if (playing) {
        Drive(scene, input);
        AnswerQuiz(scene, input);
    } else if (flyer != nullptr && flyer->CompareTag("Player")) {
        // Still in the air when the round ends: flies on until the results cover it.
        Flap(scene, *flyer, input);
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
