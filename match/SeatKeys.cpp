#include "match/SeatKeys.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"

void SeatKeys::Install(App& app) {
    SeatKeys& keys = app.Install(std::make_unique<SeatKeys>());
    app.AddSystem(App::Phase::Network, [&app, &keys](float) { keys.Update(app); });
    // The match is over as the result scene opens, also for a run that ends on that frame.
    app.AddSceneLoadedListener([&app, &keys](const std::string& scene, bool) {
        if (scene == MatchEndScene) {
            keys.Update(app);
        }
    });
}

std::optional<SeatKeys::Seat> SeatKeys::Stored(App& app) {
    const Preferences& prefs = Preferences::Of(app);
    Seat seat{prefs.GetString(RoomKey), prefs.GetString(SecretKey)};
    if (seat.Room.empty() || seat.Secret.empty()) {
        return std::nullopt;
    }
    return seat;
}

void SeatKeys::Clear(App& app) {
    Preferences& prefs = Preferences::Of(app);
    if (!prefs.HasKey(RoomKey) && !prefs.HasKey(SecretKey)) {
        return;
    }
    prefs.DeleteKey(RoomKey);
    prefs.DeleteKey(SecretKey);
    prefs.Save();
}

void SeatKeys::TakenBack(App& app) {
    if (SeatKeys* keys = app.Find<SeatKeys>()) {
        keys->_missedRound = true;
    }
}

bool SeatKeys::TakeMissedRound(App& app) {
    SeatKeys* keys = app.Find<SeatKeys>();
    return keys != nullptr && std::exchange(keys->_missedRound, false);
}

void SeatKeys::Update(App& app) {
    NetworkClient* client = app.Find<NetworkClient>();
    if (client == nullptr) {
        return;
    }
    // Out of a room (a rejoin in progress keeps the room) and in the result scene the seat is
    // given up; keys left by an earlier run stay until the start-up rejoin has its answer. The
    // master's seat is not kept: its round decisions (readiness, eliminations, bots, spawns)
    // live in its process, and a fresh master would start the round over on top of the room's.
    const bool holds =
        client->InRoom() && !client->IsMasterClient() && app.GetScene().Name() != MatchEndScene;
    if (!holds) {
        if (_stored && !client->IsRejoining()) {
            _stored = false;
            Clear(app);
        }
        return;
    }
    const std::string& secret = client->RejoinSecret();
    if (secret.empty() || (_stored && secret == _storedSecret)) {
        return;
    }
    _stored = true;
    _storedSecret = secret;
    Preferences& prefs = Preferences::Of(app);
    prefs.SetString(RoomKey, client->CurrentRoom()->Name());
    prefs.SetString(SecretKey, secret);
    prefs.Save();
}
