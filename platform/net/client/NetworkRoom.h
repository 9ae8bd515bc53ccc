#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkTypes.h"

class NetworkClient;

// The room this client is in, as this client sees it: name, settings, room properties, the
// members by actor number and the master client. Writes change this client's copy at once and
// are sent to the room.
class NetworkRoom {
public:
    using PlayerMap = std::map<int, std::shared_ptr<NetworkPlayer>>;

    NetworkRoom(NetworkClient& client, std::string name, const RoomOptions& options)
        : _client(&client),
          _name(std::move(name)),
          _maxPlayers(options.MaxPlayers),
          _isOpen(options.IsOpen),
          _isVisible(options.IsVisible),
          _publishUserId(options.PublishUserId),
          _properties(options.CustomProperties) {
        _rules.MemberRoomKeys = options.MemberRoomKeys;
        _rules.MasterPlayerKeys = options.MasterPlayerKeys;
    }
    NetworkRoom(const NetworkRoom&) = delete;
    NetworkRoom& operator=(const NetworkRoom&) = delete;

    const std::string& Name() const { return _name; }
    // The most players the room takes (0: no limit of its own).
    int MaxPlayers() const { return _maxPlayers; }
    int PlayerCount() const { return static_cast<int>(_players.size()); }
    bool IsOpen() const { return _isOpen; }
    bool IsVisible() const { return _isVisible; }
    bool PublishUserId() const { return _publishUserId; }
    // The room's write rules (only MemberRoomKeys and MasterPlayerKeys are set): which room
    // keys members may write and which player keys only the master writes.
    const RoomOptions& Rules() const { return _rules; }
    // Opens or closes the room to new players (room-wide; applied here at once).
    void SetIsOpen(bool open);
    // Shows or hides the room in random matchmaking and the room list.
    void SetIsVisible(bool visible);

    // This client's copy of the room properties.
    const Hashtable& CustomProperties() const { return _properties; }
    // Changes room properties: this client's copy changes at once, the room is told, and every
    // member (this one included) is notified when the change comes back. A null value removes
    // its key. False (with a logged error) when the change cannot be sent.
    bool SetCustomProperties(const Hashtable& changes);

    // Moves whenever any client's copy of room or player properties or of a room's members
    // changes, and when a client enters or leaves a room: what is derived from them every frame
    // is derived again only when it moved. Process-wide, so a room or player at the address of
    // a gone one never shows an old value.
    static uint64_t StateVersion();

    // The actor number of the master client.
    int MasterClientId() const { return _masterActor; }
    // The members by actor number (ascending).
    const PlayerMap& Players() const { return _players; }
    // The member with that actor number, or nullptr.
    NetworkPlayer* GetPlayer(int actor) const {
        auto it = _players.find(actor);
        return it == _players.end() ? nullptr : it->second.get();
    }

private:
    friend class RoomMirror;

    // Moves StateVersion (for the writers of the copies).
    static void StateChanged();

    NetworkClient* _client;
    std::string _name;
    int _maxPlayers;
    bool _isOpen;
    bool _isVisible;
    bool _publishUserId;
    RoomOptions _rules;
    Hashtable _properties;
    int _masterActor = 0;
    PlayerMap _players;
};
