#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/net/service/RoomService.h"

// Room options with the given seats and flags, open, without properties.
inline protocol::RoomOptions MakeOptions(uint8_t maxPlayers, bool visible = true,
                                         bool publishUserId = false) {
    protocol::RoomOptions options;
    options.MaxPlayers = maxPlayers;
    options.IsVisible = visible;
    options.PublishUserId = publishUserId;
    return options;
}

// 256 null entries whose SetPlayerProperties (`player`) or SetRoomProperties encodes in exactly
// `requestBytes` bytes. Null values cost nothing against the property budget, so only the
// message limit bounds such a request.
inline Hashtable NullEntries(bool player, size_t requestBytes) {
    constexpr size_t Count = 256;
    // kind, the actor of a player request, 2-byte count; per entry a 2-byte key length and tag.
    const size_t keyBytes = requestBytes - (player ? 5 : 1) - 2 - Count * 3;
    Hashtable table;
    for (size_t i = 0; i < Count; ++i) {
        const size_t length = keyBytes / Count + (i < keyBytes % Count ? 1 : 0);
        std::string key = "k" + std::to_string(1000 + i);
        key.resize(length, 'x');
        table.Set(key, Value());
    }
    return table;
}

// Records what the service sends, per peer, in order.
class RecordingOutput : public RoomServiceOutput {
public:
    struct Sent {
        PeerId Peer;
        Channel Lane;
        protocol::Message Message;
    };

    void Send(PeerId peer, Channel channel, const protocol::Message& message) override {
        SentMessages.push_back({peer, channel, message});
    }
    void Close(PeerId peer, DisconnectCause cause) override { Closed.emplace_back(peer, cause); }

    // The messages of kind T sent to `peer`, in order.
    template <class T>
    std::vector<T> To(PeerId peer) const {
        std::vector<T> found;
        for (const Sent& sent : SentMessages) {
            if (sent.Peer == peer && std::holds_alternative<T>(sent.Message)) {
                found.push_back(std::get<T>(sent.Message));
            }
        }
        return found;
    }
    // Every message sent to `peer`.
    size_t CountTo(PeerId peer) const {
        size_t count = 0;
        for (const Sent& sent : SentMessages) {
            count += sent.Peer == peer ? 1 : 0;
        }
        return count;
    }
    void Clear() {
        SentMessages.clear();
        Closed.clear();
    }

    std::vector<Sent> SentMessages;
    std::vector<std::pair<PeerId, DisconnectCause>> Closed;
};

// A service with helpers to connect peers (user id "user-<peer>") and to fill a room.
class RoomServiceHarness {
public:
    explicit RoomServiceHarness(RoomServiceLimits limits = {}) : service(out, limits) {}

    void Connect(PeerId peer) {
        service.OnConnected(peer);
        service.OnMessage(peer, protocol::Hello{protocol::Version, "user-" + std::to_string(peer),
                                                "nick-" + std::to_string(peer), "1.0"});
    }
    void Send(PeerId peer, protocol::Message message) { service.OnMessage(peer, message); }
    void Create(PeerId peer, const std::string& name, protocol::RoomOptions options = {}) {
        Connect(peer);
        Send(peer, protocol::CreateRoom{name, std::move(options)});
    }
    void Join(PeerId peer, const std::string& name) {
        Connect(peer);
        Send(peer, protocol::JoinRoom{name});
    }
    // Peers 1, 2, 3 in room "r" as actors 1, 2, 3 (1 is the master); the record is cleared.
    void ThreeInRoom() {
        Create(1, "r");
        Join(2, "r");
        Join(3, "r");
        out.Clear();
    }
    // The codes of the operation results that `peer` got.
    std::vector<protocol::ErrorCode> Codes(PeerId peer) const {
        std::vector<protocol::ErrorCode> codes;
        for (const auto& result : out.To<protocol::OperationResult>(peer)) {
            codes.push_back(result.Code);
        }
        return codes;
    }

    RecordingOutput out;
    RoomService service;
};

class RoomServiceTest : public ::testing::Test, public RoomServiceHarness {};
