#pragma once

#include <string>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/net/NetworkCallbacks.h"
#include "platform/net/NetworkTypes.h"

// The join panel's ways into a room. Its flag IsBotGame (per app, outliving scenes) tells the
// end of a match that the player played alone against bots and leaves the room there; it
// holds from the bots button until that room is left through LeaveRoom.
class GameConnectionMenuController : public Component, public NetworkCallbacks {
public:
    // The scene that a bot room loads for the whole room as soon as it is joined.
    static constexpr const char* LoadingScene = "StartingGameLoadingScene";

    // Whether the player plays against bots.
    static bool IsBotGame() { return App::Require().State<Flags>().IsBotGame; }
    // Sets the flag.
    static void SetIsBotGame(bool value) { App::Require().State<Flags>().IsBotGame = value; }

    // The options of every room made here: four players, user ids published, open, visible
    // to random matchmaking as given.
    static RoomOptions GenerateRoomOptions(bool isVisible = true);
    // A room name: the decimal text of a random integer in [1000, 10000).
    static std::string GenerateRandomRoomName();
    // Asks the room service for a new room with a random name and the room options; false
    // (logged) when not connected.
    static bool TryToCreateRoom();
    // A game against bots: sets IsBotGame and asks for a room; false when not connected.
    static bool OpenBotRoom();
    // Leaves the current room, if any; a game against bots ends with its room, so IsBotGame is
    // cleared. Every way out of a room that the game offers goes through here.
    static void LeaveRoom();
    // A room was joined: a bot game loads the loading scene for the whole room at once.
    // Returns whether it did.
    static bool StartBotMatchIfJoined();

private:
    struct Flags {
        bool IsBotGame = false;
    };
};
