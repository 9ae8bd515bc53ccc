#include "match/SeatKeys.h"

#include <memory>

#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkRoom.h"

void SeatKeys::Install(App& app) {
    SeatKeys& keys = app.Install(std::make_unique<SeatKeys>());
    app.AddSystem(App::Phase::Network, [&app, &keys](float) { keys.Update(app); });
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

void SeatKeys::Update(App& app) {
    NetworkClient* client = app.Find<NetworkClient>();
    if (client == nullptr) {
        return;
    }
    // Out of a room (a rejoin in progress keeps the room) and in the result scene the seat is
    // given up; keys left by an earlier run stay until the start-up rejoin has its answer.
    const bool holds = client->InRoom() && app.GetScene().Name() != MatchEndScene;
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
