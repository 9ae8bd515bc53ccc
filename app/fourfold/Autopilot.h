#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/Random.h"

class App;
class GameObject;
class Scene;
class ScriptedInput;

// Plays the human seat of a client the way a player must, through the scripted input only:
// clicks each hint panel's ready button, plays the round, answers quizzes through their
// buttons and clicks the leaderboard's button twice (match totals, then go on). In play it
// drives its hero by the strategy that the scene's spawner gives a bot of its seat's team, at
// the normal level, turned into stick, jump button and screen taps (a BotController with a
// StickBody), so that a new mini-game needs nothing of its own here. Call Tick once before
// every frame of the app.
class Autopilot {
public:
    // Seconds a player takes to react to a panel or a button.
    static constexpr double ReactionSeconds = 0.5;

    explicit Autopilot(App& app);

    // Looks at the app's scene and presses what is due; `dt` is the coming frame's time. While
    // the app is paused it does nothing and counts no time.
    void Tick(float dt);

    // The hero of `seat` still in play, or nullptr.
    static GameObject* HeroOfSeat(const Scene& scene, int seat);
    // Clicks the centre of the first operable button whose click calls `operation` (with
    // `intValue` as its argument, when given); false when there is none on screen.
    static bool ClickButtonCalling(const Scene& scene, std::string_view operation,
                                   ScriptedInput& input, std::optional<int> intValue = {});

private:
    void OnSceneLoaded();
    // Gives the local hero, once it exists, a driver by its seat's strategy through the stick.
    void Drive(Scene& scene, ScriptedInput& input);
    // Presses an answer button of a quiz task once per task, after the reaction time.
    void AnswerQuiz(Scene& scene, ScriptedInput& input);

    App* _app;
    // Scene loads seen by the app's listener, which holds this only weakly: an autopilot may end
    // before its app, and the app keeps its listeners.
    std::shared_ptr<uint64_t> _loads = std::make_shared<uint64_t>(0);
    uint64_t _seenLoads = 0;
    double _sceneSeconds = 0.0;
    bool _hintPressed = false;
    double _leaderboardSeenAt = -1.0;
    int _leaderboardPresses = 0;
    bool _driving = false;
    int _quizTask = 0;
    double _quizSeenAt = 0.0;
    bool _quizAnswered = false;
    int _quizChoice = 0;
    // The autopilot's own draws, seeded from its app's generator (without drawing from it).
    Random _random;
};
