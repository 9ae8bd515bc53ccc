#pragma once

#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

// The protocol records that game code meets through the client API, under the names it uses.
using RpcTarget = protocol::RpcTarget;
using ErrorCode = protocol::ErrorCode;
using RoomOptions = protocol::RoomOptions;
using RoomInfo = protocol::RoomInfo;
using FriendInfo = protocol::FriendInfo;
