#include <memory>
#include <string>

#include "lobby/ServerField.h"
#include "platform/net/client/RoomServers.h"
#include "platform/net/service/EnetServerTransport.h"
#include "platform/net/service/RoomServiceHost.h"
#include "platform/net/service/ServerAddress.h"
#include "platform/services/Localisation.h"
#include "platform/ui/Button.h"
#include "tests/lobby/MenuFixture.h"

namespace {

constexpr const char* ServerInput = "Canvas/LoginPanel/ServerInput";
constexpr const char* ServerInputText = "Canvas/LoginPanel/ServerInput/Text";
constexpr const char* ServerStatus = "Canvas/LoginPanel/ServerStatus";

// A fourfold-server's room service over ENet on loopback, in the test's process, served
// between the simulation's frames.
class LiveServer {
public:
    LiveServer() : _transport(Options()), _service(_transport) {
        _transport.SetHandler(&_service);
        _started = _transport.Start();
    }
    bool Started() const { return _started; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(_transport.Port()); }
    // Waits a millisecond for traffic: the simulation runs faster than the wall clock, and
    // the packets need real time to cross.
    void Serve() { _transport.Service(1); }

private:
    static EnetServerOptions Options() {
        EnetServerOptions options;
        options.BindAddress = "127.0.0.1";
        options.Port = 0;
        options.ConnectsPerSecond = 0;
        return options;
    }

    EnetServerTransport _transport;
    RoomServiceHost _service;
    bool _started = false;
};

// A loopback address where nothing answers: a port that a server held and gave back.
std::string SilentAddress() {
    EnetServerOptions options;
    options.BindAddress = "127.0.0.1";
    options.Port = 0;
    EnetServerTransport transport(options);
    EXPECT_TRUE(transport.Start());
    return "127.0.0.1:" + std::to_string(transport.Port());
}

class ServerFieldTest : public MenuFixture {
protected:
    // Runs frames, serving the live server between them, until `condition` or `seconds`.
    bool RunServing(LiveServer& server, const std::function<bool()>& condition,
                    float seconds = 5.0f) {
        return RunUntil(
            [&] {
                server.Serve();
                return condition();
            },
            seconds);
    }
    // Types the nickname and the server address, as a player fills the login panel.
    void Fill(App& app, const std::string& server) {
        Type(app, "Canvas/LoginPanel/NicknameInput", "Ada");
        if (!server.empty()) {
            Type(app, ServerInput, server);
        }
        // Pressing elsewhere ends the edit, which asks the server whether it answers.
        Click(app, "Canvas/LoginPanel/Title");
    }
};

// What the login panel says of the typed address, and what a login with it does: the in-process
// service for an empty box, a pop-up at once for a malformed address and within a few seconds
// for one where nothing answers; the player stays on the login panel and may try again.
TEST_F(ServerFieldTest, AddressCases) {
    struct Case {
        std::string typed;
        std::string status;    // the status line once the answer (if any) is in
        std::string popupKey;  // "" for none: the login reaches the join panel
    };
    const std::string silent = SilentAddress();
    const Case cases[] = {
        {"", "No server: play with bots on this machine", ""},
        {"two words", "Write the server as HOST or HOST:PORT", "login-error-message-bad-server"},
        {"host:99999", "Write the server as HOST or HOST:PORT", "login-error-message-bad-server"},
        {silent, "Server " + silent + " does not answer", "login-error-message-no-server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        App& app = AddClient("player " + c.typed);
        App::Scope scope(app);
        Run(Frame);
        Fill(app, c.typed);
        EXPECT_TRUE(RunUntil([&] { return TextOf(app, ServerStatus) == c.status; }, 6.0f))
            << TextOf(app, ServerStatus);

        Click(app, "Canvas/LoginPanel/LoginButton");
        if (c.popupKey.empty()) {
            EXPECT_TRUE(RunUntil([&] { return Shows(app, "Canvas/JoinPanel"); }));
            EXPECT_EQ(RoomServers::Of(app)->Current(), "");
            continue;
        }
        EXPECT_TRUE(RunUntil([&] { return Shows(app, Popup); }, 6.0f));
        EXPECT_EQ(TextOf(app, PopupText), Localisation::Of(app).Get(c.popupKey));
        EXPECT_TRUE(Shows(app, "Canvas/LoginPanel"));
        EXPECT_FALSE(Client(app).IsConnected());
        EXPECT_TRUE(
            Find(app, "Canvas/LoginPanel/LoginButton")->GetComponent<Button>()->Interactable());
    }
}

// A server that answers: the panel says so before login, the login goes to that server, the
// address is remembered, and the next main menu offers it again.
TEST_F(ServerFieldTest, TypedServerAnswersTakesTheLoginAndIsRemembered) {
    LiveServer server;
    ASSERT_TRUE(server.Started());
    App& app = AddClient("Ada");
    App::Scope scope(app);
    Run(Frame);
    Fill(app, server.Address());
    EXPECT_TRUE(RunServing(server, [&] {
        return TextOf(app, ServerStatus) == "Server " + server.Address() + " answers";
    })) << TextOf(app, ServerStatus);

    Click(app, "Canvas/LoginPanel/LoginButton");
    ASSERT_TRUE(RunServing(server, [&] { return Shows(app, "Canvas/JoinPanel"); }));
    EXPECT_EQ(RoomServers::Of(app)->Current(), server.Address());
    EXPECT_EQ(Client(app).Settings().Host + ":" + std::to_string(Client(app).Settings().Port),
              server.Address());
    const std::string remembered = Preferences::Of(app).GetString(ServerField::ServerKey);
    EXPECT_EQ(remembered, server.Address());

    App& next = AddClient("Bea");
    {
        App::Scope nextScope(next);
        Preferences::Of(next).SetString(ServerField::ServerKey, remembered);
        ASSERT_TRUE(next.LoadSceneNow("MainMenuScene"));
    }
    EXPECT_TRUE(RunServing(server, [&] {
        return TextOf(next, ServerStatus) == "Server " + server.Address() + " answers";
    })) << TextOf(next, ServerStatus);
    EXPECT_EQ(TextOf(next, ServerInputText), server.Address());
}

// Parsing a typed address: blanks around it are ignored; a host and a port 1..65535 are needed
// (0 too for a listening address); a bare host takes the default port when there is one, as a
// room server does.
TEST(ServerAddress, ParseCases) {
    constexpr ServerAddressRules listening{.AllowAnyPort = true};
    constexpr ServerAddressRules roomServer{.DefaultPort = protocol::DefaultPort};
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        uint16_t port;
        ServerAddressRules rules = {};
    };
    const Case cases[] = {
        {"example.org:27960", "example.org", 27960},
        {"  10.0.0.2:1 ", "10.0.0.2", 1},
        {"host:65535", "host", 65535},
        {"host:65536", nullptr, 0},
        {"host:0", nullptr, 0},
        {"127.0.0.1:0", "127.0.0.1", 0, listening},
        {"host:65536", nullptr, 0, listening},
        {"host:", nullptr, 0},
        {":27960", nullptr, 0},
        {"host", nullptr, 0},
        {"host:27a60", nullptr, 0},
        {"two words:27960", nullptr, 0},
        {"host:123456", nullptr, 0},
        {" game.example ", "game.example", protocol::DefaultPort, roomServer},
        {"two words", nullptr, 0, roomServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ServerAddress::Parse(c.text, c.rules);
        ASSERT_EQ(parsed.has_value(), c.host != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->Host, c.host);
            EXPECT_EQ(parsed->Port, c.port);
        }
    }
}

}  // namespace
