/*
 * Keeps a room's members, property tables and object cache in memory, with running byte totals
 * beside them so that limits can be tested without summing everything again. Each path that stores
 * or drops something must move the matching total by the same estimate, or the limits drift.
 * Property changes are built in a separate table and stored only once they pass. Objects go in two
 * steps: CheckInstantiation judges and changes nothing, then AddObject stores without checking.
 */
#include "platform/net/service/Room.h"

#include <algorithm>
#include <type_traits>

#include <fmt/core.h>

#include "platform/net/service/WriteRules.h"

namespace {

// The fixed cost of an entry, whatever it holds: a tag and bookkeeping.
constexpr size_t EntryOverhead = 8;

// Charged when an object enters the cache and subtracted when it leaves, so the result must depend
// only on contents that stay unchanged while it is cached. Setting Owner between the check and the
// add does not alter it.
size_t EstimateObjectBytes(const protocol::Instantiation& object) {
    size_t bytes = sizeof(protocol::Instantiation) + object.Template.size() +
                   object.ViewIds.size() * sizeof(int32_t);
    for (const Value& value : object.Data) {
        bytes += Room::EstimateBytes(value);
    }
    return bytes;
}

bool Holds(const protocol::Instantiation& object, int32_t viewId) {
    return std::find(object.ViewIds.begin(), object.ViewIds.end(), viewId) != object.ViewIds.end();
}

}  // namespace

// Members without a table share one static empty one, so a reference can be returned without
// allocating.
const Hashtable& RoomMember::Properties() const {
    static const Hashtable none;
    return _properties ? *_properties : none;
}

void RoomMember::SetProperties(Hashtable properties) {
    if (properties.Empty()) {
        _properties.reset();
    } else {
        _properties = std::make_unique<const Hashtable>(std::move(properties));
    }
}

protocol::PlayerInfo RoomMember::Info(bool withUserId) const {
    return protocol::PlayerInfo{Actor, withUserId ? UserId.Str() : std::string(), Nickname.Str(),
                                Properties(), IsInactive};
}

// The estimate reads the member _options, which is declared before _propertyBytes and so is
// already built; the parameter of similar name has been moved from by then.
Room::Room(std::string_view name, protocol::RoomOptions options, uint64_t creation)
    : _name(name),
      _creation(creation),
      _options(std::move(options)),
      _propertyBytes(WriteRules::EstimateBytes(_options)) {
    _members.reserve(_options.MaxPlayers);
}

// The pointer leads into the member vector: RemoveMember shifts later members down, so do not keep
// it across a removal.
RoomMember* Room::FindMember(int32_t actor) {
    for (RoomMember& member : _members) {
        if (member.Actor == actor) {
            return &member;
        }
    }
    return nullptr;
}

// Inactive members are counted too, since they still hold their seats.
protocol::RoomInfo Room::Info() const {
    return protocol::RoomInfo{_name.Str(), static_cast<uint8_t>(_members.size()),
                              _options.MaxPlayers, _options.IsOpen, false};
}

protocol::PlayerInfo Room::PublicInfo(const RoomMember& member) const {
    return member.Info(_options.PublishUserId);
}

// Call it after AddMember: the joining actor must already be in the member list to appear among
// the players and to receive its secret.
protocol::JoinedRoom Room::Snapshot(int32_t actor, bool created) const {
    protocol::JoinedRoom joined;
    joined.Name = _name.Str();
    joined.Created = created;
    joined.Options = _options;
    joined.LocalActor = actor;
    joined.MasterActor = MasterActor();
    for (const RoomMember& member : _members) {
        // The joining actor sees its own user id even when the room hides those of the others.
        joined.Players.push_back(member.Info(member.Actor == actor || _options.PublishUserId));
    }
    joined.Scene = _scene.Str();
    for (const RoomMember& member : _members) {
        if (member.Actor == actor) {
            joined.RejoinSecret = member.Secret.Hex();
        }
    }
    return joined;
}

// The loop goes on after a match, so the time taken does not show which seat matched. Members
// whose secret is still empty cannot be found.
RoomMember* Room::FindMemberBySecret(std::string_view secret) {
    RoomMember* found = nullptr;
    for (RoomMember& member : _members) {
        if (member.Secret.Matches(secret)) {
            found = &member;
        }
    }
    return found;
}

// Appending with a growing number keeps the members in ascending order, which MasterActor relies
// on. Secret stays empty here, so the seat cannot be found by secret until the caller sets one.
int32_t Room::AddMember(PeerId peer, const CompactText& userId, const CompactText& nickname) {
    RoomMember& member = _members.emplace_back();
    member.UserId = userId;
    member.Nickname = nickname;
    member.Actor = _nextActor++;
    member.Peer = peer;
    return member.Actor;
}

// Erasing keeps the order of the rest, so when the master leaves, the next lowest actor number
// takes its place. An unknown actor changes nothing and gives an empty list.
std::vector<int32_t> Room::RemoveMember(int32_t actor) {
    std::vector<int32_t> destroyed;
    auto member = std::find_if(_members.begin(), _members.end(),
                               [&](const RoomMember& m) { return m.Actor == actor; });
    if (member == _members.end()) {
        return destroyed;
    }
    // Must come before the erase, which destroys the member and its count.
    _propertyBytes -= member->PropertyBytes;
    _members.erase(member);
    std::erase_if(_objects, [&](const protocol::Instantiation& object) {
        // Room objects have owner 0 while actor numbers start at 1, so they survive any member's
        // leaving.
        if (object.Owner != actor) {
            return false;
        }
        destroyed.push_back(object.ViewIds.front());
        _objectBytes -= EstimateObjectBytes(object);
        return true;
    });
    return destroyed;
}

bool Room::SetRoomProperties(const Hashtable& changes, const RoomLimits& limits,
                             std::string& error) {
    Hashtable next;
    if (!ApplyTable(_options.CustomProperties, _roomPropertyBytes, changes, limits, next, error)) {
        return false;
    }
    // ApplyTable has already moved the byte counts to the new table, so it must be stored now.
    _options.CustomProperties = std::move(next);
    return true;
}

bool Room::SetPlayerProperties(int32_t actor, const Hashtable& changes, const RoomLimits& limits,
                               std::string& error) {
    RoomMember* member = FindMember(actor);
    if (member == nullptr) {
        error = fmt::format("actor {} is not in room '{}'; address a current member", actor,
                            _name.View());
        return false;
    }
    Hashtable next;
    if (!ApplyTable(member->Properties(), member->PropertyBytes, changes, limits, next, error)) {
        return false;
    }
    member->SetProperties(std::move(next));
    return true;
}

// Swaps the table's old share of the room total for its new one: with a total of 1000, an old
// table of 200 and a new one of 260, the total tested is 1000 - 200 + 260 = 1060. The counts
// change only after both limits pass.
bool Room::ApplyTable(const Hashtable& table, uint32_t& tableBytes, const Hashtable& changes,
                      const RoomLimits& limits, Hashtable& next, std::string& error) {
    next = table;  // values are shared, not copied
    for (const auto& [key, value] : changes) {
        if (value.IsNull()) {
            next.Remove(key);
        } else {
            next.Set(key, value);
        }
    }
    // Tested after all changes are applied, so a full table of 64 keys can drop one key and gain
    // another in the same call.
    if (next.Size() > limits.MaxPropertiesPerTable) {
        error = fmt::format("a property table may hold at most {} keys; remove unused keys",
                            limits.MaxPropertiesPerTable);
        return false;
    }
    const size_t nextBytes = EstimateBytes(next);
    if (_propertyBytes - tableBytes + nextBytes > limits.MaxPropertyBytesPerRoom) {
        error = fmt::format("the properties of a room may take at most {} bytes; store less",
                            limits.MaxPropertyBytesPerRoom);
        return false;
    }
    _propertyBytes = _propertyBytes - tableBytes + nextBytes;
    tableBytes = static_cast<uint32_t>(nextBytes);
    return true;
}

// The first view id decides whether this is a room object or an actor's own, and the rest must lie
// in that same range, so one object cannot mix the two.
bool Room::CheckInstantiation(int32_t actor, bool isMaster, const protocol::Instantiation& object,
                              const RoomLimits& limits, int32_t& owner, std::string& error) const {
    if (object.ViewIds.empty()) {
        error = "an instantiation needs at least one view id";
        return false;
    }
    const int32_t first = object.ViewIds.front();
    const bool roomObject = first > 0 && first < ViewIdsPerActor;
    if (roomObject && !isMaster) {
        error = fmt::format(
            "view ids below {} belong to the room; only the master client may "
            "instantiate room objects",
            ViewIdsPerActor);
        return false;
    }
    // Actor 2 gets 2001..2999 and the room 1..999; multiples of 1000 belong to nobody. For actor
    // 2,000,000 the upper end is 2,000,000,999, which still fits an int32. A first id of zero or
    // below is no room object and fails the range test below.
    const int32_t low = roomObject ? 1 : actor * ViewIdsPerActor + 1;
    const int32_t high = roomObject ? ViewIdsPerActor - 1 : (actor + 1) * ViewIdsPerActor - 1;
    for (size_t i = 0; i < object.ViewIds.size(); ++i) {
        const int32_t id = object.ViewIds[i];
        if (id < low || id > high) {
            error = fmt::format("view id {} is outside the range {}..{} of actor {}", id, low, high,
                                roomObject ? 0 : actor);
            return false;
        }
        // Looks in the cache and then among the ids before this one in the same request: 2001,
        // 2002, 2001 is refused at the third.
        if (FindObject(id) != nullptr ||
            std::find(object.ViewIds.begin(), object.ViewIds.begin() + static_cast<long>(i), id) !=
                object.ViewIds.begin() + static_cast<long>(i)) {
            error = fmt::format("view id {} is in use; allocate a free one", id);
            return false;
        }
    }
    // The count is tested before the new object is added, hence >=, while the byte sum already
    // includes it and may reach the limit exactly.
    if (_objects.size() >= limits.MaxCachedObjects ||
        _objectBytes + EstimateObjectBytes(object) > limits.MaxCachedBytes) {
        error = fmt::format(
            "room '{}' holds its maximum of network-instantiated objects; "
            "destroy some first",
            _name.View());
        return false;
    }
    owner = roomObject ? 0 : actor;
    return true;
}

// Owner must be set by now, because RemoveMember finds a leaving actor's objects by it.
void Room::AddObject(protocol::Instantiation object) {
    _objectBytes += EstimateObjectBytes(object);
    _objects.push_back(std::move(object));
}

const protocol::Instantiation* Room::FindObject(int32_t viewId) const {
    for (const protocol::Instantiation& object : _objects) {
        if (Holds(object, viewId)) {
            return &object;
        }
    }
    return nullptr;
}

// Any of the object's view ids will do, not just the first. Accepted ids start at 1, so 0 is free
// to mean that nothing was found.
int32_t Room::RemoveObject(int32_t viewId) {
    auto object = std::find_if(_objects.begin(), _objects.end(),
                               [&](const protocol::Instantiation& o) { return Holds(o, viewId); });
    if (object == _objects.end()) {
        return 0;
    }
    // Read the id and the size before the erase, which invalidates the iterator.
    const int32_t first = object->ViewIds.front();
    _objectBytes -= EstimateObjectBytes(*object);
    _objects.erase(object);
    return first;
}

// Members, their actor numbers and the properties carry over to the new scene. Resetting the byte
// total together with the cache gives the new scene the full allowance.
void Room::LoadScene(std::string_view scene) {
    _scene = CompactText(scene);
    _objects.clear();
    _objects.shrink_to_fit();
    _objectBytes = 0;
}

// The key \"map\" with the text \"dust\" counts 8 + 3 for the entry and 8 + 4 for the value, 23 in
// all.
size_t Room::EstimateBytes(const Hashtable& table) {
    size_t bytes = 0;
    for (const auto& [key, value] : table) {
        bytes += EntryOverhead + key.size() + EstimateBytes(value);
    }
    return bytes;
}

// Nested arrays and tables are counted in full wherever they appear, even if several values share
// one, and a null pointer costs just the fixed overhead.
size_t Room::EstimateBytes(const Value& value) {
    return std::visit(
        [](const auto& held) -> size_t {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return EntryOverhead + held.size();
            } else if constexpr (std::is_same_v<T, std::shared_ptr<ValueArray>>) {
                size_t bytes = EntryOverhead;
                if (held) {
                    for (const Value& item : *held) {
                        bytes += EstimateBytes(item);
                    }
                }
                return bytes;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<Hashtable>>) {
                return EntryOverhead + (held ? EstimateBytes(*held) : 0);
            } else if constexpr (std::is_same_v<T, CustomValue>) {
                return EntryOverhead + (held.Payload ? held.Payload->size() : 0);
            } else {
                return EntryOverhead + sizeof(T);
            }
        },
        value.Raw());
}
