#pragma once

#include "platform/engine/App.h"
#include "platform/engine/Component.h"

// The main menu's panels. Its flag IsPlayerLeftGame (per app, outliving scenes) tells the menu
// that a match ended because a player left.
class MainMenuPanelsController : public Component {
public:
    // Whether the last match ended because a player left.
    static bool IsPlayerLeftGame() { return App::Require().State<Flags>().IsPlayerLeftGame; }
    // Sets the flag.
    static void SetIsPlayerLeftGame(bool value) {
        App::Require().State<Flags>().IsPlayerLeftGame = value;
    }

private:
    struct Flags {
        bool IsPlayerLeftGame = false;
    };
};
