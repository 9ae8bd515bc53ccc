#pragma once

#include <cstdint>

class App;

// Plays the human seat of a client the way a player must: confirms each hint panel, drives the
// hero forward during play (holding right, tapping jump), and presses the leaderboard's button
// twice (match totals, then go on). Call Tick once before every frame of the app.
class Autopilot {
public:
    // Seconds a player takes to react to a panel or a button.
    static constexpr double ReactionSeconds = 0.5;

    explicit Autopilot(App& app);

    // Looks at the app's scene and presses what is due; `dt` is the coming frame's time.
    void Tick(float dt);

private:
    void OnSceneLoaded();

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
