/*
 * Keeps the names in a set in the running app's state, so noting one twice or forgetting an
 * unknown one changes nothing.
 */
#include "lobby/KickedRooms.h"

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

void KickedRooms::Remember(const std::string& name) {
    Log::Info("Kicked from room {}: it stays out of the friend search and the room list", name);
    App::Require().State<State>().Names.insert(name);
}

bool KickedRooms::Contains(const std::string& name) {
    return App::Require().State<State>().Names.count(name) > 0;
}

void KickedRooms::Forget(const std::string& name) {
    App::Require().State<State>().Names.erase(name);
}
