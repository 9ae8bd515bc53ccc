#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class App;
class Scene;
class ScriptedInput;

// Plays the main menu the way a person does, through the scripted input and the UI's hit
// tests only: leaves the welcome panel, types the nickname and logs in, takes one way into a
// room (bots, create, join by code, random), and in the room chooses a skin, presses ready
// and, as master, sets the number of games and presses start once every member is ready and
// enough humans are in. Call Tick once before every frame while the main menu is loaded.
class FrontEndPilot {
public:
    enum class Way { Bots, Create, Join, Random };
    struct Options {
        Way Mode = Way::Bots;
        std::string Nickname = "Player";
        // The room code typed for Way::Join.
        std::string Code;
        // Humans in the room before the master starts.
        int WaitPlayers = 2;
        // The skin chosen on the room screen.
        int Skin = 1;
        // Games of the match as the master's chooser sets them; 0: leave the default.
        int Games = 0;
    };

    // Seconds between two actions, as a person's reaction.
    static constexpr double ReactionSeconds = 0.3;
    // Join-by-code attempts before giving up (the room may not exist yet).
    static constexpr int MaxJoinAttempts = 30;

    FrontEndPilot(App& app, Options options);

    // Looks at the main menu and presses what is due; `dt` is the coming frame's time.
    void Tick(float dt);
    // Why the pilot gave up ("" while it goes on).
    const std::string& Failure() const { return _failure; }

    // Clicks the centre of the first operable button whose click calls `operation` (with int
    // argument `argument` when given); false when there is none on screen.
    static bool ClickButton(const Scene& scene, std::string_view operation, ScriptedInput& input,
                            const int* argument = nullptr);

private:
    bool Shows(const char* path) const;
    void Login(Scene& scene, ScriptedInput& input);
    void EnterRoom(Scene& scene, ScriptedInput& input);
    void PlayRoom(Scene& scene, ScriptedInput& input);

    App* _app;
    Options _options;
    double _nextActionAt = 0.0;
    double _now = 0.0;
    bool _typed = false;
    int _joinAttempts = 0;
    bool _skinChosen = false;
    bool _gamesChosen = false;
    bool _readyPressed = false;
    std::string _failure;
};
