/*
 * Reads and writes the current room's custom properties as typed values. Reads go through
 * RoomValue; adding to a score reads the stored integer, sums and hands the result to
 * WriteRoomInteger. The roster is decoded from its array once and kept in the app's state, so the
 * roster lookups share one list and see its latest sort. An empty key stands for a seat that has
 * none: such reads yield 0, such writes are logged and dropped.
 */
#include "match/GameServerSystem.h"

#include "match/Constants.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"

namespace {

// This app's roster, built from the array held under "players-list". It stays (with the order
// of any in-place sort) while the room property holds that same array.
struct RosterCache {
    // Holding the array keeps it alive, so its address cannot pass to a newer array and make the
    // comparison in GetPlayersList take the two for the same.
    std::shared_ptr<ValueArray> Source;
    OnlinePlayerList Players;
};

// An empty key, no room and a missing property all give nullptr, and a caller cannot tell them
// apart.
const Value* RoomValue(std::string_view key) {
    if (key.empty()) {
        return nullptr;
    }
    NetworkRoom* room = Network::CurrentRoom();
    return room != nullptr ? room->CustomProperties().Find(key) : nullptr;
}

// The integer under `key` in the room, or nullopt when absent (or not an integer, logged).
std::optional<int64_t> RoomInteger(const std::string& key) {
    const Value* value = RoomValue(key);
    // Absence stays silent, because the getters treat it as 0; a value of the wrong type is what
    // gets logged.
    if (value == nullptr) {
        return std::nullopt;
    }
    std::optional<int64_t> number = value->AsInteger();
    if (!number) {
        Log::Error(
            "GameServerSystem: room property \"{}\" holds {}, not an integer; write it "
            "as a 32-bit integer",
            key, value->ToString());
    }
    return number;
}

int RoomIntegerOrZero(const std::string& key) {
    return static_cast<int>(RoomInteger(key).value_or(0));
}

void WriteRoomInteger(const std::string& key, int value, const char* operation, int playerID) {
    // With an empty key there is no property to name, so the message names the seat instead.
    if (key.empty()) {
        Log::Error("GameServerSystem::{}: seat {} is not 1..{}; pass a seat of the roster",
                   operation, playerID, Constants::MaxPlayersCount);
        return;
    }
    if (NetworkRoom* room = Network::CurrentRoom()) {
        room->SetCustomProperties(Hashtable{{key, Value(int32_t{value})}});
    } else {
        Log::Error("GameServerSystem::{}: not in a room; join a room first", operation);
    }
}

void AddToRoomInteger(const std::string& key, int scoreToAdd, const char* operation, int playerID) {
    // An empty key skips the read and goes on to WriteRoomInteger, which reports the bad seat and
    // sends nothing.
    std::optional<int64_t> current = key.empty() ? std::nullopt : RoomInteger(key);
    // A missing score is not taken as 0, so adding cannot create a score key. With 5 stored,
    // adding 3 writes 8; with nothing stored, nothing is written.
    if (!key.empty() && !current) {
        Log::Error(
            "GameServerSystem::{}: room property \"{}\" is missing; the match start "
            "writes every score key before the first round",
            operation, key);
        return;
    }
    WriteRoomInteger(key, static_cast<int>(current.value_or(0)) + scoreToAdd, operation, playerID);
}

}  // namespace

OnlinePlayerList* GameServerSystem::GetPlayersList() {
    const Value* value = RoomValue(Constants::PlayersList);
    RosterCache& cache = App::Require().State<RosterCache>();
    std::shared_ptr<ValueArray> array = value != nullptr ? value->Array() : nullptr;
    if (!array) {
        if (value != nullptr) {
            Log::Error(
                "GameServerSystem::GetPlayersList: \"players-list\" holds {}, not an "
                "array of roster records",
                value->ToString());
        }
        // This drops the kept array as well, so if the same array came back later it would be
        // decoded afresh, without any earlier sort.
        cache = RosterCache{};
        return nullptr;
    }
    // The pointers are compared, not the contents. A property rewritten with equal records in a
    // new array still causes a rebuild in that array's order, which discards an in-place sort.
    if (cache.Source != array) {
        // The list is built aside and moved in at the end, so a bad record halfway through leaves
        // an empty cache and not half a roster.
        OnlinePlayerList players;
        for (const Value& item : *array) {
            std::shared_ptr<OnlinePlayer> player = item.CustomObject<OnlinePlayer>();
            if (!player) {
                Log::Error(
                    "GameServerSystem::GetPlayersList: \"players-list\" holds {}, not a "
                    "roster record; register OnlinePlayer on connect",
                    item.ToString());
                cache = RosterCache{};
                return nullptr;
            }
            players.push_back(std::move(player));
        }
        cache.Source = array;
        cache.Players = std::move(players);
    }
    // The pointer leads into the app's state. A later call that finds another array replaces the
    // contents, so iterators into the list must not be kept across such a call.
    return &cache.Players;
}

void GameServerSystem::PublishRosterOrder() {
    OnlinePlayerList* players = GetPlayersList();
    NetworkRoom* room = Network::CurrentRoom();
    if (players == nullptr || room == nullptr) {
        Log::Error("GameServerSystem::PublishRosterOrder: no roster in a room; nothing written");
        return;
    }
    // The new array follows the current order, so the rebuild it causes in GetPlayersList gives
    // that same order. Sort before calling this.
    ValueArray roster;
    for (const auto& player : *players) {
        roster.push_back(Value::Custom(OnlinePlayer::TypeCode, player));
    }
    room->SetCustomProperties(Hashtable{{Constants::PlayersList, Value(std::move(roster))}});
}

std::shared_ptr<OnlinePlayer> GameServerSystem::GetOnlinePlayer(int playerID) {
    if (OnlinePlayerList* players = GetPlayersList()) {
        for (const auto& player : *players) {
            // Seats are matched by their ID and not by position, since sorting moves the entries.
            if (player->ID == playerID) {
                return player;
            }
        }
    }
    return nullptr;
}

std::string GameServerSystem::GetNickname(int playerID) {
    if (std::shared_ptr<OnlinePlayer> player = GetOnlinePlayer(playerID)) {
        return player->Nickname;
    }
    Log::Error(
        "GameServerSystem::GetNickname: no roster entry for seat {}; the roster is "
        "written at match start",
        playerID);
    return "";
}

void GameServerSystem::AddLocalScore(int playerID, int scoreToAdd) {
    AddToRoomInteger(Constants::GetPlayerLocalScoreKey(playerID), scoreToAdd, "AddLocalScore",
                     playerID);
}

void GameServerSystem::AddGlobalScore(int playerID, int scoreToAdd) {
    AddToRoomInteger(Constants::GetPlayerGlobalScoreKey(playerID), scoreToAdd, "AddGlobalScore",
                     playerID);
}

// Unlike the two adders, this overwrites without reading first, so it needs no existing key.
void GameServerSystem::SetLastGlobalScore(int playerID, int score) {
    WriteRoomInteger(Constants::GetPlayerLastGlobalScoreKey(playerID), score, "SetLastGlobalScore",
                     playerID);
}

void GameServerSystem::SetTeam(int playerID, int team) {
    WriteRoomInteger(Constants::GetPlayerTeamKey(playerID), team, "SetTeam", playerID);
}

int GameServerSystem::GetTeam(int playerID) {
    return RoomIntegerOrZero(Constants::GetPlayerTeamKey(playerID));
}

int GameServerSystem::GetPlayerLocalScore(int playerID) {
    return RoomIntegerOrZero(Constants::GetPlayerLocalScoreKey(playerID));
}

int GameServerSystem::GetPlayerGlobalScore(int playerID) {
    return RoomIntegerOrZero(Constants::GetPlayerGlobalScoreKey(playerID));
}

int GameServerSystem::GetPlayerLastGlobalScore(int playerID) {
    return RoomIntegerOrZero(Constants::GetPlayerLastGlobalScoreKey(playerID));
}

int GameServerSystem::GetID(const NetworkPlayer& player) {
    const Value* value = player.CustomProperties().Find(Constants::OnlinePlayerID);
    std::optional<int64_t> id = value != nullptr ? value->AsInteger() : std::nullopt;
    if (!id) {
        Log::Error(
            "GameServerSystem::GetID: player {} has no \"online-player-id\"; seats are "
            "given at match start",
            player.ActorNumber());
        // 0 lies outside the seats 1 to MaxPlayersCount, so a caller can tell it from a real seat.
        return 0;
    }
    return static_cast<int>(*id);
}

NetworkPlayer* GameServerSystem::GetNetworkPlayerByID(int playerID) {
    // The room's players in actor order, as Network::PlayerList gives them, without its copy:
    // heroes ask every frame.
    const NetworkRoom* room = Network::CurrentRoom();
    if (room == nullptr) {
        return nullptr;
    }
    for (const auto& [actor, player] : room->Players()) {
        const Value* value = player->CustomProperties().Find(Constants::OnlinePlayerID);
        std::optional<int64_t> id = value != nullptr ? value->AsInteger() : std::nullopt;
        // A member without a seat is passed over silently, unlike in GetID; a log entry here could
        // repeat on each frame. The room keeps ownership of the player that is returned.
        if (id && *id == playerID) {
            return player.get();
        }
    }
    return nullptr;
}
