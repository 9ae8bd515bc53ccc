/*
 * Builds one sample of every message kind and loads the byte forms those samples are expected to
 * encode to. Small helpers supply the larger nested parts, and some of these are used by several
 * messages, so changing one changes the bytes of each of them. The samples are listed by kind
 * number and the loaded forms are keyed by the same number, which is how a test pairs them. The
 * hex helpers convert between bytes and the text form kept in the file.
 */
#include "GoldenMessages.h"

#include <fstream>
#include <sstream>

using namespace protocol;

namespace {

// Holds one entry for each value type, including nested containers. The int64 lies outside the
// int32 range, so cutting it to 32 bits would change it.
Hashtable EveryValueType() {
    // The custom value has a payload but no object, so it can be encoded without a type registry.
    auto payload = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xAB, 0xCD});
    return Hashtable{
        {"a-null", Value()},
        {"b-bool", true},
        {"c-byte", uint8_t{200}},
        {"d-int16", int16_t{-2}},
        {"e-int32", int32_t{100000}},
        {"f-int64", int64_t{-5000000000}},
        {"g-float", 1.5f},
        {"h-double", -0.25},
        {"i-string", "h\xC3\xA9"},
        {"j-vector2", Vector2{1.0f, -1.0f}},
        {"k-vector3", Vector3{0.0f, 2.0f, 0.5f}},
        {"l-quaternion", Quaternion::Identity()},
        {"m-array", ValueArray{int32_t{1}, ValueArray{"x"}}},
        {"n-table", Hashtable{{"k", false}}},
        {"o-custom", CustomValue{7, nullptr, typeid(void), payload}},
    };
}

// Used by CreateRoom, JoinRandomRoom and JoinedRoom, so an edit here changes three pinned forms.
RoomOptions Options() {
    return RoomOptions{4,
                       true,
                       false,
                       true,
                       Hashtable{{"max-game-number", int32_t{10}}},
                       {MemberRoomKey{"local-score-1", "online-player-id", 1}},
                       {"online-player-id"}};
}

// Shared by the request Instantiate and the notice Instantiated. The rotation has no two
// neighbouring parts alike except its zeros, so a swap of the last two would show in the bytes.
Instantiation Object() {
    return Instantiation{2,
                         "Hero",
                         Vector3{1.0f, 2.0f, 0.0f},
                         Quaternion{0.0f, 0.0f, 0.5f, -0.75f},
                         {2001, 2002},
                         ValueArray{int16_t{3}}};
}

// Sent bare as its own message and again inside BodySyncRelay, behind the number 2.
BodySync Body() {
    return BodySync{2001, 77, Vector2{0.5f, -3.0f}, Vector2{2.0f, 0.0f}, 45.0f};
}

}  // namespace

// The order is part of the contract: the position of each sample must equal its index in the
// Message variant, which is also its kind byte. Hello is 0 and Welcome is 17, for example. A new
// kind has to be added at its matching place.
std::vector<Message> GoldenMessages() {
    return {
        Hello{Version, "user-1", "Ann", "1.0"},
        JoinLobby{},
        CreateRoom{"4321", Options()},
        JoinRoom{"4321"},
        JoinRandomRoom{true, Options(), ""},
        LeaveRoom{},
        SetRoomProperties{EveryValueType()},
        SetPlayerProperties{2, Hashtable{{"skin", int16_t{5}}}},
        SetRoomFlags{false, std::nullopt},
        SendRpc{1001, "PlayerAnswer", ValueArray{int32_t{3}, int32_t{2}}, RpcTarget::Player, 1},
        Instantiate{Object()},
        DestroyObject{2001},
        LoadScene{"ResultScene"},
        FindFriends{{"user-2", "user-3"}},
        CloseConnection{3},
        NicknameChange{"Bob"},
        Body(),
        Welcome{Version},
        OperationResult{2, ErrorCode::GameIdAlreadyExists, "taken"},
        JoinedRoom{"4321",
                   true,
                   Options(),
                   2,
                   1,
                   {PlayerInfo{1, "user-1", "Ann", Hashtable{{"player-ready", true}}, true},
                    PlayerInfo{2, "", "Bob", Hashtable{}, false}},
                   "MainMenuScene",
                   "0123456789abcdef0123456789abcdef"},
        LeftRoom{},
        PlayerEntered{PlayerInfo{3, "user-3", "Cy", Hashtable{}, false}},
        PlayerLeft{3},
        MasterChanged{2},
        RoomPropertiesChanged{1, Hashtable{{"local-score-1", int32_t{5}}}},
        PlayerPropertiesChanged{1, 2, Hashtable{{"player-ready", false}}},
        RoomFlagsChanged{false, true},
        RpcEvent{1, 1001, "ChangeID", ValueArray{int32_t{4}}},
        Instantiated{Object()},
        Destroyed{2001},
        SceneLoad{"GameScene_Race"},
        RoomListUpdate{{RoomInfo{"4321", 2, 4, true, false}, RoomInfo{"1000", 0, 4, false, true}}},
        FriendList{{FriendInfo{"user-2", true, "4321"}, FriendInfo{"user-3", false, ""}}},
        NicknameChanged{2, "Bobby"},
        Disconnecting{7},
        BodySyncRelay{2, Body()},
        RejoinRoom{"4321", "0123456789abcdef0123456789abcdef"},
        PlayerActivity{2, true, 30},
        Redirect{3, "10.0.0.2:4000", "4321"},
    };
}

// Each line holds a name and a hex string; blank lines and lines starting with "#" are skipped. A
// file that cannot be opened gives an empty map.
std::map<size_t, std::string> LoadGoldenHex() {
    std::map<size_t, std::string> hex;
    std::ifstream file(GOLDEN_MESSAGES_FILE);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        std::string bytes;
        fields >> name >> bytes;
        // The key comes from the first encoded byte, not from the name or the line order, so
        // "11..." is stored under 17. A later line for the same kind replaces the earlier one, and
        // a line without hex makes at() throw.
        hex[FromHex(bytes.substr(0, 2)).at(0)] = bytes;
    }
    return hex;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        // High half first, so 0x4F becomes "4f".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // Takes two digits at a time and ignores a single digit left at the end. A pair that does not
    // start with a hex digit makes std::stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}
