#pragma once

#include <set>
#include <string>

// The rooms whose master closed this player's connection, per app (the room screen notes
// them, and forgets the remembered friend, who is a member). Neither the friend search nor the
// room list leads the player back into one of them while it lives: a room is forgotten once
// the lobby reports it gone.
class KickedRooms {
public:
    // Notes that the running app's player was kicked from room `name`.
    static void Remember(const std::string& name);
    // Whether the running app's player was kicked from room `name`.
    static bool Contains(const std::string& name);
    // The room `name` is gone: a new room of that name is a room like any other.
    static void Forget(const std::string& name);

private:
    struct State {
        std::set<std::string> Names;
    };
};
