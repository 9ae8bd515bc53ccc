#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/Vector2.h"

class App;
class GameObject;
class Scene;
class ScriptedInput;

// Plays the human seat of a client the way a player must, through the scripted input only:
// clicks each hint panel's ready button, plays the round by the scene's control type (taps the
// screen in click races, steers along the route points ahead or, in scenes without any, away
// from nearby hazards, against a reversed stick where the scene reverses it, jumps in side
// views), and clicks the leaderboard's button twice (match totals, then go on). Call Tick once
// before every frame of the app.
class Autopilot {
public:
    // Seconds a player takes to react to a panel or a button.
    static constexpr double ReactionSeconds = 0.5;

    explicit Autopilot(App& app);

    // Looks at the app's scene and presses what is due; `dt` is the coming frame's time.
    void Tick(float dt);

    // The hero of `seat` still in play, or nullptr.
    static GameObject* HeroOfSeat(const Scene& scene, int seat);
    // A stick direction from `from` towards the nearest route point ("BotMovePoint") ahead to
    // the right, or straight right when there is none.
    static Vector2 StickTowardsRoute(const Scene& scene, Vector2 from);
    // A stick direction away from the hazards ("Bomb", "BombLocal", "BotAvoidPoint") near
    // `from`, zero when none is near.
    static Vector2 StickAwayFromThreats(const Scene& scene, Vector2 from);
    // Clicks the screen where no UI element takes the pointer (the click race's tap).
    static void TapScreen(const Scene& scene, ScriptedInput& input);
    // Clicks the centre of the first operable button whose click calls `operation`; false when
    // there is none on screen.
    static bool ClickButtonCalling(const Scene& scene, std::string_view operation,
                                   ScriptedInput& input);

private:
    void OnSceneLoaded();
    void Drive(Scene& scene, ScriptedInput& input);

    App* _app;
    uint64_t _loads = 0;
    uint64_t _seenLoads = 0;
    double _sceneSeconds = 0.0;
    bool _hintPressed = false;
    double _leaderboardSeenAt = -1.0;
    int _leaderboardPresses = 0;
    bool _driving = false;
    uint64_t _frames = 0;
};
