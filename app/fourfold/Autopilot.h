#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

class App;
class GameObject;
class Scene;
class ScriptedInput;

// Plays the human seat of a client the way a player must, through the scripted input only:
// clicks each hint panel's ready button, plays the round by the scene's control type and
// clicks the leaderboard's button twice (match totals, then go on). In play it taps the screen
// in click races; in field games it collects pickups while keeping off hazards; in football it
// lines up behind the ball and runs it at the other team's goal; elsewhere it follows the route
// points (in order where they are indexed, else the nearest ahead along the scroll), or, in
// scenes without a route, flees nearby hazards; in the hammer game it chases with the hammer or
// flees its holder; in side views it runs and jumps where the course marks a jump; it flaps a
// flappy hero through the gaps; it pushes against a stick that the scene reverses; it answers
// quizzes through their buttons. Call Tick once before every frame of the app.
class Autopilot {
public:
    // Seconds a player takes to react to a panel or a button.
    static constexpr double ReactionSeconds = 0.5;
    // Distance at which a hazard is fled in a field game, in world units.
    static constexpr float FleeRadius = 2.6f;

    explicit Autopilot(App& app);

    // Looks at the app's scene and presses what is due; `dt` is the coming frame's time.
    void Tick(float dt);

    // The hero of `seat` still in play, or nullptr.
    static GameObject* HeroOfSeat(const Scene& scene, int seat);
    // A stick direction from `from` towards the nearest route point ("BotMovePoint") ahead
    // along `along` (a unit vector; the scroll direction), or straight along it when there is
    // none.
    static Vector2 StickTowardsRoute(const Scene& scene, Vector2 from,
                                     Vector2 along = {1.0f, 0.0f});
    // The route point ("BotMovePoint") nearest ahead of `from` along `along`, or nullopt.
    static std::optional<Vector2> RoutePointAhead(const Scene& scene, Vector2 from, Vector2 along);
    // Where a racer at `from` heads along the indexed route points (BotMovePointIndex), in
    // order as the racing bots take them, laps starting again at 1; `reached` is the index last
    // reached and moves on when the next is within reach. A `gliding` hero overshoots the
    // points it should reach, so for it the nearest point counts as reached. nullopt when the
    // scene's points carry no index.
    static std::optional<Vector2> NextIndexedPoint(const Scene& scene, Vector2 from, int& reached,
                                                   bool gliding = false);
    // A stick direction away from the hazards ("Bomb", "BombLocal", "BotAvoidPoint") near
    // `from`, the nearer ones weighing more; zero when none is near.
    static Vector2 StickAwayFromThreats(const Scene& scene, Vector2 from);
    // The hero holding the hammer of a tag game (still in play but untagged), or nullptr.
    static GameObject* WeaponHolder(const Scene& scene);
    // A stick direction from `from` towards the nearest hero in play, zero without one.
    static Vector2 StickTowardsNearestHero(const Scene& scene, Vector2 from);
    // A stick direction from `from` away from `chaser`, turning inwards near the edges.
    static Vector2 StickAwayFrom(Vector2 chaser, Vector2 from);
    // Whether a hero centred at `at` should jump: inside a jump area of the course (the edges
    // and obstacles that the scene marks "BotJumpArea"), or anywhere in a course without them.
    static bool AtJumpCue(const Scene& scene, Vector2 at);
    // A stick direction for football: to the spot just behind the ball as seen from the goal
    // of the other team than `team`, then through the ball towards that goal. Zero without a
    // ball or such a goal.
    static Vector2 StickForFootball(const Scene& scene, Vector2 from, int team);
    // A stick direction in a field of pickups and hazards: towards the nearest pickup
    // ("Bonus") that has lain a moment, pushed away from the hazards StickAwayFromThreats flees
    // within FleeRadius; with neither, back towards the field's middle (zero near it). In a side
    // view (`sideView`) it takes the lowest pickup still in reach before it falls past.
    static Vector2 StickInField(const Scene& scene, Vector2 from, bool sideView = false);
    // Whether the scene is a field of spawned pickups or hazards without a route, played by
    // StickInField.
    static bool IsFieldGame(const Scene& scene);
    // The route point ("BotMovePoint") in the gap nearest ahead that a flappy hero centred at
    // `from` has not yet flown clear of, or nullopt.
    static std::optional<Vector2> NextGap(const Scene& scene, Vector2 from);
    // Whether a flappy hero centred at `height` and rising at `verticalSpeed` (units per
    // second) flaps to hold `aim`: when, a moment from now, it would be below the band around
    // that height.
    static bool FlapDue(float height, float verticalSpeed, float aim);
    // Clicks the screen where no UI element takes the pointer (the click race's tap).
    static void TapScreen(const Scene& scene, ScriptedInput& input);
    // Clicks the centre of the first operable button whose click calls `operation` (with
    // `intValue` as its argument, when given); false when there is none on screen.
    static bool ClickButtonCalling(const Scene& scene, std::string_view operation,
                                   ScriptedInput& input, std::optional<int> intValue = {});

private:
    void OnSceneLoaded();
    void Drive(Scene& scene, ScriptedInput& input);
    // Presses an answer button of a quiz task once per task, after the reaction time.
    void AnswerQuiz(Scene& scene, ScriptedInput& input);
    // Flaps a flappy hero through the next gap, aiming a little off its route point (a new
    // miss for every gap), so that it now and then clips a pipe.
    void Flap(const Scene& scene, const GameObject& hero, ScriptedInput& input);

    App* _app;
    uint64_t _loads = 0;
    uint64_t _seenLoads = 0;
    double _sceneSeconds = 0.0;
    bool _hintPressed = false;
    double _leaderboardSeenAt = -1.0;
    int _leaderboardPresses = 0;
    bool _driving = false;
    uint64_t _frames = 0;
    int _routeIndex = 0;
    double _playSince = 0.0;
    std::optional<Vector2> _sideTarget;
    // When the side runner's hero last ran at speed.
    double _fastAt = 0.0;
    int _quizTask = 0;
    double _quizSeenAt = 0.0;
    bool _quizAnswered = false;
    int _quizChoice = 0;
    float _flapGapX = 0.0f;
    float _flapAimError = 0.0f;
    // The flappy hero flown in the round, which flies on after the round until the scene ends.
    Ref<GameObject> _flyer;
    // The autopilot's own draws, seeded from its app's generator (without drawing from it).
    Random _random;
};
