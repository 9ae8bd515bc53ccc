#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "tests/net/service/RoomServiceFixture.h"

using namespace protocol;

namespace {

// A registry that writes down what the service tells it and answers as a test sets it up.
class FakeRegistry : public RoomRegistry {
public:
    RegistryAnswer Claim(const std::string& name) override {
        Events.push_back("claim " + name);
        if (Unreachable) {
            return RegistryAnswer::Unavailable;
        }
        return TakenElsewhere.contains(name) ? RegistryAnswer::Taken : RegistryAnswer::Ok;
    }
    void Update(const RoomInfo& info, bool isVisible) override {
        Events.push_back(fmt::format("update {} {}/{}{}{}", info.Name, info.PlayerCount,
                                     info.MaxPlayers, info.IsOpen ? "" : " closed",
                                     isVisible ? "" : " hidden"));
    }
    void Remove(const std::string& name) override { Events.push_back("remove " + name); }
    RegistryLocation Locate(const std::string& name) override {
        if (Unreachable) {
            return {};
        }
        auto found = Elsewhere.find(name);
        return found == Elsewhere.end() ? RegistryLocation{RegistryAnswer::NotFound, ""}
                                        : RegistryLocation{RegistryAnswer::Ok, found->second};
    }

    bool Unreachable = false;
    std::set<std::string> TakenElsewhere;
    std::map<std::string, std::string> Elsewhere;  // room -> its server's address
    std::vector<std::string> Events;
};

class RoomServiceRegistryTest : public ::testing::Test {
protected:
    void Connect(PeerId peer) {
        service.OnConnected(peer);
        service.OnMessage(peer, Hello{Version, "user-" + std::to_string(peer), "nick", "1.0"});
    }
    // The last operation result `peer` got.
    OperationResult LastResult(PeerId peer) const {
        auto results = out.To<OperationResult>(peer);
        return results.empty() ? OperationResult{} : results.back();
    }

    FakeRegistry registry;
    RecordingOutput out;
    RoomService service{out, {}, &registry};
};

TEST_F(RoomServiceRegistryTest, TheRegistryFollowsARoomFromItsClaimToItsEnd) {
    Connect(1);
    Connect(2);
    service.OnMessage(1, CreateRoom{"1234", MakeOptions(4)});
    service.OnMessage(2, JoinRoom{"1234"});
    service.OnMessage(1, SetRoomFlags{false, false});
    service.OnMessage(1, LeaveRoom{});
    service.OnDisconnected(2);
    EXPECT_EQ(registry.Events,
              (std::vector<std::string>{"claim 1234", "update 1234 1/4", "update 1234 2/4",
                                        "update 1234 2/4 closed hidden",
                                        "update 1234 1/4 closed hidden", "remove 1234"}));
}

TEST_F(RoomServiceRegistryTest, WhatTheRegistryRefusesIsRefusedWithACode) {
    struct Case {
        const char* Name;
        bool Unreachable;
        Message Request;
        ErrorCode Code;
        const char* Says;  // part of the result's message
    };
    const Case cases[] = {
        {"create a name held elsewhere", false, CreateRoom{"7777", MakeOptions(4)},
         ErrorCode::GameIdAlreadyExists, "7777"},
        {"create, registry away", true, CreateRoom{"1234", MakeOptions(4)},
         ErrorCode::InvalidOperation, "directory"},
        {"random create, registry away", true, JoinRandomRoom{true, MakeOptions(4), ""},
         ErrorCode::InvalidOperation, "directory"},
        {"join a room elsewhere", false, JoinRoom{"5555"}, ErrorCode::GameDoesNotExist,
         "10.0.0.2:4000"},
        {"join a room nowhere", false, JoinRoom{"4444"}, ErrorCode::GameDoesNotExist,
         "no room named '4444'"},
        {"join, registry away", true, JoinRoom{"5555"}, ErrorCode::InvalidOperation, "directory"},
    };
    registry.TakenElsewhere = {"7777"};
    registry.Elsewhere = {{"5555", "10.0.0.2:4000"}};
    PeerId peer = 1;
    for (const Case& c : cases) {
        registry.Unreachable = c.Unreachable;
        Connect(++peer);
        service.OnMessage(peer, c.Request);
        const OperationResult result = LastResult(peer);
        EXPECT_EQ(result.Code, c.Code) << c.Name;
        EXPECT_THAT(result.Message, ::testing::HasSubstr(c.Says)) << c.Name;
    }
    EXPECT_EQ(service.RoomCount(), 0u) << "a refused create makes no room";
}

TEST_F(RoomServiceRegistryTest, GeneratedNamesSkipThoseHeldElsewhere) {
    registry.TakenElsewhere = {"room-1", "room-2"};
    Connect(1);
    service.OnMessage(1, JoinRandomRoom{true, MakeOptions(4), ""});
    EXPECT_NE(service.FindRoom("room-3"), nullptr);
    EXPECT_EQ(registry.Events, (std::vector<std::string>{"claim room-1", "claim room-2",
                                                         "claim room-3", "update room-3 1/4"}));
}

TEST_F(RoomServiceRegistryTest, ARoomRefusedForItsPropertiesGivesItsClaimBack) {
    RoomOptions options = MakeOptions(4);
    options.CustomProperties.Set("big", std::string(40 * 1024, 'x'));
    Connect(1);
    service.OnMessage(1, CreateRoom{"1234", options});
    EXPECT_EQ(LastResult(1).Code, ErrorCode::InvalidArguments);
    EXPECT_EQ(registry.Events, (std::vector<std::string>{"claim 1234", "remove 1234"}));
}

}  // namespace
