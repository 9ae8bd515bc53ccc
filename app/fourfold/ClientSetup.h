#pragma once

#include <memory>
#include <string>

#include "platform/device/Preferences.h"
#include "platform/net/wire/Transport.h"

class App;

// What a client app is made of, besides the engine: the services of every platform module,
// installed in one place for the game window, the headless runner and multi-client tests.
struct ClientSetup {
    // The asset folder; empty: found as AssetDatabase::FindRoot() does.
    std::string AssetRoot;
    // How the client reaches the room service (loopback or ENet). Required.
    std::unique_ptr<ClientTransport> Transport;
    // The server "HOST:PORT" that Transport reaches; empty: Transport is the in-process service.
    std::string Server;
    // The preferences store; null: an in-memory store (tests, the headless runner).
    std::unique_ptr<Preferences> Prefs;
};

// Installs scene loading (falling back to "MainMenuScene" when a scene fails), physics with the
// project's layer settings, the network client, scripted input with UI events, and the
// preferences store, and the room servers (RoomServers: the in-process service and ENet to a
// fourfold-server by address, the connect timed by the app's clock); registers every component
// type once per process.
void SetUpClient(App& app, ClientSetup setup);
