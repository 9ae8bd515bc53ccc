#pragma once

#include <cstddef>
#include <string>

#include "platform/net/wire/Protocol.h"

// The write rules that a room's creator declares in its options (MemberRoomKeys,
// MasterPlayerKeys). The room service refuses a write they forbid with NotMaster and applies
// nothing; every client's copy of the room checks the changes it is told of against the same
// rules, so a client never shows what the service would have refused. The master client
// writes everything; these checks are for the other members.
class WriteRules {
public:
    WriteRules() = delete;

    // Why a member that is not the master, holding `writerProperties`, may not write
    // `changes` to the room's table; "" when it may.
    static std::string RoomRefusal(const protocol::RoomOptions& options,
                                   const Hashtable& writerProperties, const Hashtable& changes);
    // Why a member that is not the master may not write `changes` to its own player table;
    // "" when it may.
    static std::string PlayerRefusal(const protocol::RoomOptions& options,
                                     const Hashtable& changes);
    // `changes` without the keys that only the master writes on a player's table.
    static Hashtable WithoutMasterKeys(const protocol::RoomOptions& options,
                                       const Hashtable& changes);
    // Bytes that the rules of `options` are charged against the room's property limit (at
    // least their byte form).
    static size_t EstimateBytes(const protocol::RoomOptions& options);
};
