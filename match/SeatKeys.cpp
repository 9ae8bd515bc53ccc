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
    if (!client->InRoom()) {
        // A rejoin in progress keeps the room; anything else that ends the stay gives the seat
        // up for good.
        if (_inRoom && !client->IsRejoining()) {
            _inRoom = false;
            _seen.clear();
            Clear(app);
        }
        return;
    }
    _inRoom = true;
    const std::string& secret = client->RejoinSecret();
    if (app.GetScene().Name() == MatchEndScene) {
        _seen = secret;
        Clear(app);
        return;
    }
    if (secret.empty() || secret == _seen) {
        return;
    }
    _seen = secret;
    Preferences& prefs = Preferences::Of(app);
    prefs.SetString(RoomKey, client->CurrentRoom()->Name());
    prefs.SetString(SecretKey, secret);
    prefs.Save();
}
