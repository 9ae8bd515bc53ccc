#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/server/DirectoryRegistry.h"
#include "platform/directory/LocalRoomDirectory.h"
#include "platform/engine/Simulation.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/service/LoopbackNetwork.h"
#include "platform/net/service/RoomServiceHost.h"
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
        if (_misroute != nullptr) {
            // A balancer in front of the cluster hands this one connect to another server.
            _address.clear();
            _current = _misroute->CreateClient();
            _misroute = nullptr;
        } else if (address != _address) {
            _address = address;
            auto server = _servers.find(address);
            ASSERT_NE(server, _servers.end()) << "no server at " << address;
            _current = server->second->CreateClient();
        }
        _current->Connect(host, port);
    }
    // The next connect reaches `server`, whatever address it names.
    void MisrouteNextConnect(LoopbackNetwork& server) { _misroute = &server; }
    const ClientTransport& Current() const { return *_current; }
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
    LoopbackNetwork* _misroute = nullptr;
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
            auto transport = std::make_unique<RoutingTransport>(routes);
            _transports.push_back(transport.get());
            NetworkClient& client = NetworkClient::Install(app, std::move(transport));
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
    // Ann leaves for her own server A and Bob leaves his room: both ready for the next case.
    void StartOver() {
        _clients[0]->Disconnect();
        ASSERT_TRUE(_clients[1]->LeaveRoom());
        ASSERT_TRUE(
            RunUntil([&] { return !_clients[0]->IsConnected() && !_clients[1]->InRoom(); }));
        ASSERT_TRUE(_clients[0]->Connect("a.test", 1));
        ASSERT_TRUE(RunUntil([&] {
            return _clients[0]->IsConnectedAndReady() && _clients[1]->IsConnectedAndReady();
        }));
    }
    NoticeRecorder& Recorder(size_t i) {
        return *_sim.GetApp(i).GetScene().FindObjectOfType<NoticeRecorder>();
    }
    const RoomService& ServiceAt(size_t i) const { return _servers[i]->Host.Service(); }

    std::vector<std::unique_ptr<ClusterServer>> _servers;
    std::vector<NetworkClient*> _clients;
    std::vector<RoutingTransport*> _transports;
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
        ASSERT_NO_FATAL_FAILURE(StartOver());
    }
}

// The directory lists Bob's room on B as open, but it filled before Ann's redirected join
// arrived there: her random join matches again at B, as one server would have matched her.
TEST_F(RedirectSimulationTest, ARandomJoinRedirectedToARoomThatFilledMatchesAgain) {
    struct Case {
        const char* Name;
        bool Creates;
        const char* Heard;
    };
    for (const Case c :
         {Case{"join only", false, "random-failed"}, Case{"join or create", true, "created"}}) {
        SCOPED_TRACE(c.Name);
        RoomOptions options;
        options.MaxPlayers = 1;
        ASSERT_TRUE(_clients[1]->CreateRoom("4321", options));
        ASSERT_TRUE(RunUntil([&] { return _clients[1]->InRoom(); }));
        // The entry as it stood before the room filled.
        _servers[1]->Directory->PutRoom(
            {.Code = "4321", .Players = 0, .MaxPlayers = 4, .CreatedMs = 1});
        Recorder(0).Lines.clear();

        ASSERT_TRUE(c.Creates ? _clients[0]->JoinRandomOrCreateRoom("", {})
                              : _clients[0]->JoinRandomRoom());
        ASSERT_TRUE(RunUntil([&] { return Recorder(0).Has(c.Heard); }));
        EXPECT_EQ(Recorder(0).Has("joined"), c.Creates);
        if (c.Creates) {
            EXPECT_NE(_clients[0]->CurrentRoom()->Name(), "4321");
            EXPECT_NE(ServiceAt(1).FindRoom(_clients[0]->CurrentRoom()->Name()), nullptr);
        } else {
            EXPECT_EQ(Recorder(0).Codes.back(), ErrorCode::NoRandomMatchFound);
        }

        ASSERT_NO_FATAL_FAILURE(StartOver());
    }
}

// Ann plays in Bob's room on B, which she reached through A; her connection is lost and the
// reconnect lands at A: A sends the rejoin on to B and she takes her seat back there.
TEST_F(RedirectSimulationTest, ARejoinAtTheWrongServerTakesTheSeatBackOnItsServer) {
    RoomOptions options;
    options.MaxPlayers = 4;
    ASSERT_TRUE(_clients[1]->CreateRoom("4321", options));
    ASSERT_TRUE(RunUntil([&] { return _clients[1]->InRoom(); }));
    ASSERT_TRUE(_clients[0]->JoinRoom("4321"));
    ASSERT_TRUE(RunUntil([&] { return _clients[0]->InRoom(); }));
    const int32_t actor = _clients[0]->LocalActor();

    _transports[0]->MisrouteNextConnect(_servers[0]->Network);
    _servers[1]->Network.DropClient(_transports[0]->Current());
    ASSERT_TRUE(RunUntil([&] { return Recorder(1).Has("back:" + std::to_string(actor)); }));
    EXPECT_TRUE(Recorder(0).Has("reconnecting"));
    EXPECT_FALSE(Recorder(0).Has("left"));
    EXPECT_TRUE(_clients[0]->InRoom());
    EXPECT_EQ(_clients[0]->LocalActor(), actor);
    EXPECT_EQ(ServiceAt(0).PeerCount(), 0u) << "she left the door";
    EXPECT_FALSE(_clients[1]->CurrentRoom()->GetPlayer(actor)->IsInactive());
}

}  // namespace
