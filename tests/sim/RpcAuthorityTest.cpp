#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/sim/RoomSimulationFixture.h"

namespace {

class RpcAuthorityTest : public RoomSimulationFixture {};

// "a" (actor 1) is the master; "b" (actor 2) owns an instance; the board is a scene object. Each
// call goes to all (so the sender runs it at once too): a refused sender is refused everywhere,
// with one logged line on each client.
TEST_F(RpcAuthorityTest, EachDeclaredAuthorityAcceptsItsSendersOnly) {
    JoinRoom(3);
    GameObject* instance = Client(1).Instantiate("probe", {}, Quaternion::Identity());
    ASSERT_NE(instance, nullptr);
    const int viewId = instance->GetComponent<NetworkIdentity>()->ViewId();
    ASSERT_TRUE(RunUntil([&] { return Client(2).FindIdentity(viewId) != nullptr; }));

    struct Case {
        std::string Method;
        bool OnInstance;  // else the board
        size_t Sender;
        bool Accepted;
    };
    const Case cases[] = {
        {"Ping", false, 2, true},
        {"MasterPing", false, 0, true},
        {"MasterPing", false, 1, false},
        {"OwnerPing", true, 1, true},
        {"OwnerPing", true, 0, false},
        {"OwnerPing", false, 0, true},  // the master acts for the room's scene objects
        {"OwnerPing", false, 2, false},
        {"MasterOrOwnerPing", true, 0, true},
        {"MasterOrOwnerPing", true, 1, true},
        {"MasterOrOwnerPing", true, 2, false},
        {"ButtonPing", false, 0, false},  // a button's receiver: never a remote call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method + (c.OnInstance ? " on the instance from " : " on the board from ") +
                     AppAt(c.Sender).Name());
        const auto probe = [&](size_t app) -> RpcProbe& {
            return c.OnInstance ? *Client(app).FindIdentity(viewId)->GetComponent<RpcProbe>()
                                : Board(app);
        };
        size_t refusals = 0;
        Log::Capture capture([&](std::string_view level, std::string_view message) {
            refusals += level == "error" && message.find("Refused remote call \"" + c.Method +
                                                         "\"") != std::string_view::npos;
        });
        {
            App::Scope scope(AppAt(c.Sender));
            probe(c.Sender).GetComponent<NetworkIdentity>()->RPC(c.Method, RpcTarget::All);
        }
        _sim.Run(0.2f);
        const int actor = Client(c.Sender).LocalActor();
        const auto expected = c.Accepted
                                  ? std::vector<std::string>{"Ping from " + std::to_string(actor)}
                                  : std::vector<std::string>{};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(probe(i).Calls, expected) << "app " << i;
            probe(i).Calls.clear();
        }
        EXPECT_EQ(refusals, c.Accepted ? 0u : 3u);
    }
}

}  // namespace
