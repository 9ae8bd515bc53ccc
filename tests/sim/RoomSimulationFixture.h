/*
 * Runs three client apps against one in-process room service, so that tests can play out a room
 * without real sockets. SetUp wires the network to the host, builds each app with its client and
 * scene, then connects them all and waits until they are ready. Time moves only while the
 * simulation runs, so after an action a test calls RunUntil with the condition it expects. Client,
 * transport, recorder and board share one index per app: 0 is "a", 1 is "b" and 2 is "c".
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Simulation.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/service/LoopbackNetwork.h"
#include "platform/net/service/RoomServiceHost.h"
#include "tests/net/client/NetworkTestComponents.h"

// Three apps ("a", "b", "c") with network clients on one loopback room service with the given
// network options. Every scene holds a listener and a board with scene view id 7; template
// "probe" has one identity.
class RoomSimulationFixture : public ::testing::Test {
protected:
    // Lost members keep their seats for a rejoin, as a host that turns the wait on.
    static RoomServiceLimits RejoinLimits() {
        // Static because the initializer of _host calls it while the fixture is still under
        // construction.
        RoomServiceLimits limits;
        limits.RejoinGraceSeconds = 30.0f;
        return limits;
    }

    explicit RoomSimulationFixture(LoopbackNetwork::Options network = {}) : _network(network) {}

    void SetUp() override {
        _network.SetHandler(&_host);
        // The network and the host have no clock of their own here; this ticker passes both the
        // same time step, the network first.
        _sim.AddTicker([this](float dt) {
            _network.Tick(dt);
            _host.Tick(dt);
        });
        // The setup has to be in place before the AddApp calls below, which depend on it to fill
        // _clients and _transports.
        _sim.SetAppSetup([this](App& app) {
            std::unique_ptr<ClientTransport> transport = _network.CreateClient();
            // The raw pointer is taken before ownership moves into Install; tests need it later to
            // name the link to drop.
            _transports.push_back(transport.get());
            NetworkClient& client = NetworkClient::Install(app, std::move(transport));
            client.Settings().NickName = app.Name();
            client.Settings().UserId = app.Name();
            client.Settings().AutomaticallySyncScene = true;
            client.Settings().RejoinSeconds = 30.0f;
            client.Settings().EnableCloseConnection = true;
            app.SetSceneSource([](App&, const std::string& name, Scene& scene) {
                scene.CreateObject("Listener").AddComponent<NoticeRecorder>();
                GameObject& board = scene.CreateObject("Board " + name);
                board.AddComponent<NetworkIdentity>().SetSceneViewId(7);
                board.AddComponent<RpcProbe>();
                return true;
            });
            app.SetTemplateSource([](App&, const std::string&, Scene& scene) {
                GameObject& root = scene.CreateObject("Probe");
                root.AddComponent<NetworkIdentity>();
                root.AddComponent<RpcProbe>();
                return &root;
            });
            // Both sources are set by now, so this first scene already gets its listener and
            // board.
            app.LoadSceneNow("Menu");
            _clients.push_back(&client);
        });
        for (const char* name : {"a", "b", "c"}) {
            _sim.AddApp(name);
        }
        for (NetworkClient* client : _clients) {
            client->ConnectUsingSettings();
        }
        ASSERT_TRUE(RunUntil([&] { return Ready(0) && Ready(1) && Ready(2); }));
    }

    bool Ready(size_t i) { return _clients[i]->IsConnectedAndReady(); }
    bool RunUntil(const std::function<bool()>& condition) { return _sim.RunUntil(condition, 3.0f); }
    NetworkClient& Client(size_t i) { return *_clients[i]; }
    App& AppAt(size_t i) { return _sim.GetApp(i); }
    NoticeRecorder& Recorder(size_t i) {
        // Looked up on each call, so it follows a scene change; the current scene must hold a
        // recorder, since the result is dereferenced unchecked.
        return *AppAt(i).GetScene().FindObjectOfType<NoticeRecorder>();
    }
    RpcProbe& Board(size_t i) { return *AppAt(i).GetScene().FindObjectOfType<RpcProbe>(); }
    NetworkIdentity& BoardIdentity(size_t i) { return *Board(i).GetComponent<NetworkIdentity>(); }

    // "a" creates room "1234", then the first `count` apps join it in order. Every member may
    // write the room keys "k" and "score".
    void JoinRoom(size_t count, uint8_t maxPlayers = 4) {
        // This method returns void because the ASSERT macros inside it need that.
        RoomOptions options;
        options.MaxPlayers = maxPlayers;
        options.MemberRoomKeys = {{"k", "", 0}, {"score", "", 0}};
        ASSERT_TRUE(Client(0).CreateRoom("1234", options));
        ASSERT_TRUE(RunUntil([&] { return Client(0).InRoom(); }));
        // Waiting for each join before the next fixes the actor numbers: app index i becomes actor
        // i + 1, so Client(1) is actor 2.
        for (size_t i = 1; i < count; ++i) {
            ASSERT_TRUE(Client(i).JoinRoom("1234"));
            ASSERT_TRUE(RunUntil([&] { return Client(i).InRoom(); }));
        }
        ASSERT_TRUE(RunUntil([&] { return Client(0).CurrentRoom()->PlayerCount() == int(count); }));
    }

    std::vector<std::string> LinesStarting(size_t i, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& line : Recorder(i).Lines) {
            // Searching backwards from position 0 can match only at the start, so "player-left"
            // finds "player-left 2" but not a line with it further in.
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Declaration order matters: _host is built from _network, and _sim comes last so that it is
    // destroyed first, while the network and host used by its ticker still exist.
    LoopbackNetwork _network;
    RoomServiceHost _host{_network, RejoinLimits()};
    std::vector<NetworkClient*> _clients;
    std::vector<ClientTransport*> _transports;  // of each app, in order
    Simulation _sim;
};
