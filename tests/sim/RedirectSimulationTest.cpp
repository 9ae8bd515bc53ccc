#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/server/DirectoryRegistry.h"
#include "platform/directory/LocalRoomDirectory.h"
#include "platform/engine/Simulation.h"
#include "platform/net/LoopbackNetwork.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/RoomServiceHost.h"
#include "tests/net/client/NetworkTestComponents.h"

using namespace std::chrono_literals;

namespace {

// A client transport that reaches one of several loopback networks by the "HOST:PORT" it is
// told to connect to, as a client on a real network reaches one of several servers.
class RoutingTransport : public ClientTransport {
public:
    explicit RoutingTransport(std::map<std::string, LoopbackNetwork*> servers)
        : _servers(std::move(servers)) {}

    void Connect(const std::string& host, uint16_t port) override {
        const std::string address = host + ":" + std::to_string(port);
        if (address != _address) {
            _address = address;
            auto server = _servers.find(address);
            ASSERT_NE(server, _servers.end()) << "no server at " << address;
            _current = server->second->CreateClient();
        }
        _current->Connect(host, port);
    }
    void Send(Channel channel, std::span<const uint8_t> bytes) override {
        _current->Send(channel, bytes);
    }
    void Disconnect() override { _current->Disconnect(); }
    void Poll(const Events& events) override {
        if (_current) {
            _current->Poll(events);
        }
    }
    bool IsConnected() const override { return _current && _current->IsConnected(); }

private:
    std::map<std::string, LoopbackNetwork*> _servers;
    std::string _address;
    std::unique_ptr<ClientTransport> _current;
};

// One server of a cluster on a loopback network, with its registry in a directory shared with
// `first` (none: it starts the directory).
struct ClusterServer {
    ClusterServer(const ClusterServer* first, const std::string& address)
        : Address(address),
          Directory(first != nullptr ? std::make_unique<LocalRoomDirectory>(
                                           first->Directory->SharedStore(), address, address)
                                     : std::make_unique<LocalRoomDirectory>(address, address)),
          Registry(*Directory, 100ms, address, DirectoryRegistry::Mode::Inline),
          Host(Network, {}, &Registry) {
        Network.SetHandler(&Host);
    }

    std::string Address;
    std::unique_ptr<LocalRoomDirectory> Directory;
    DirectoryRegistry Registry;
    LoopbackNetwork Network;
    RoomServiceHost Host;
};

// Two servers, "a.test:1" and "b.test:2", sharing one directory; app i knows server i only.
class RedirectSimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* address : {"a.test:1", "b.test:2"}) {
            _servers.push_back(std::make_unique<ClusterServer>(
                _servers.empty() ? nullptr : _servers.front().get(), address));
        }
        _sim.AddTicker([this](float dt) {
            for (auto& server : _servers) {
                server->Network.Tick(dt);
                server->Host.Tick(dt);
                server->Registry.Tick(0);
            }
        });
        _sim.SetAppSetup([this](App& app) {
            std::map<std::string, LoopbackNetwork*> routes;
            for (auto& server : _servers) {
                routes[server->Address] = &server->Network;
            }
            NetworkClient& client =
                NetworkClient::Install(app, std::make_unique<RoutingTransport>(routes));
            client.Settings().UserId = app.Name();
            client.Settings().NickName = app.Name();
            app.SetSceneSource([](App&, const std::string&, Scene& scene) {
                scene.CreateObject("Listener").AddComponent<NoticeRecorder>();
                return true;
            });
            app.LoadSceneNow("Menu");
            _clients.push_back(&client);
        });
        const std::vector<std::pair<std::string, uint16_t>> known = {{"a.test", 1}, {"b.test", 2}};
        for (size_t i = 0; i < known.size(); ++i) {
            _sim.AddApp(i == 0 ? "ann" : "bob");
            ASSERT_TRUE(_clients[i]->Connect(known[i].first, known[i].second));
        }
        ASSERT_TRUE(RunUntil([&] {
            return _clients[0]->IsConnectedAndReady() && _clients[1]->IsConnectedAndReady();
        }));
    }

    bool RunUntil(const std::function<bool()>& condition) { return _sim.RunUntil(condition, 3.0f); }
    NoticeRecorder& Recorder(size_t i) {
        return *_sim.GetApp(i).GetScene().FindObjectOfType<NoticeRecorder>();
    }
    const RoomService& ServiceAt(size_t i) const { return _servers[i]->Host.Service(); }

    std::vector<std::unique_ptr<ClusterServer>> _servers;
    std::vector<NetworkClient*> _clients;
    Simulation _sim;
};

// Ann knows server A only; Bob's room is on B. Each way in lands her in his room there, and
// her game hears one connection and one join: the second connect stays inside the join.
TEST_F(RedirectSimulationTest, AJoinAtTheWrongServerLandsInTheRoomOnItsServer) {
    struct Case {
        const char* Name;
        bool Random;
    };
    for (const Case c : {Case{"by code", false}, Case{"at random", true}}) {
        SCOPED_TRACE(c.Name);
        RoomOptions options;
        options.MaxPlayers = 4;
        ASSERT_TRUE(_clients[1]->CreateRoom("4321", options));
        ASSERT_TRUE(RunUntil([&] { return _clients[1]->InRoom(); }));
        Recorder(0).Lines.clear();

        ASSERT_TRUE(c.Random ? _clients[0]->JoinRandomRoom() : _clients[0]->JoinRoom("4321"));
        ASSERT_TRUE(RunUntil([&] { return _clients[0]->InRoom(); }));
        EXPECT_EQ(_clients[0]->CurrentRoom()->Name(), "4321");
        EXPECT_EQ(_clients[1]->CurrentRoom()->PlayerCount(), 2);
        EXPECT_EQ(ServiceAt(0).PeerCount(), 0u) << "she left the door";
        EXPECT_EQ(Recorder(0).Lines, std::vector<std::string>{"joined"});

        // Back at her own server for the next case, as a player who starts over.
        _clients[0]->Disconnect();
        ASSERT_TRUE(_clients[1]->LeaveRoom());
        ASSERT_TRUE(
            RunUntil([&] { return !_clients[0]->IsConnected() && !_clients[1]->InRoom(); }));
        ASSERT_TRUE(_clients[0]->Connect("a.test", 1));
        ASSERT_TRUE(RunUntil([&] {
            return _clients[0]->IsConnectedAndReady() && _clients[1]->IsConnectedAndReady();
        }));
    }
}

}  // namespace
