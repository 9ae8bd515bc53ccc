#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/net/client/ClientConnection.h"
#include "platform/net/client/NetworkCallbacks.h"
#include "platform/net/client/NetworkInstantiator.h"
#include "platform/net/client/NetworkPlayer.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/net/client/NetworkTypes.h"
#include "platform/net/client/RoomMirror.h"
#include "platform/net/client/RpcRouter.h"
#include "platform/net/client/SceneHold.h"
#include "platform/net/client/ViewRegistry.h"
#include "platform/net/wire/CustomTypes.h"
#include "platform/net/wire/Protocol.h"
#include "platform/net/wire/Transport.h"

class App;
class GameObject;
class NetworkIdentity;

// How a client connects and behaves in rooms.
struct NetworkSettings {
    std::string Host = "127.0.0.1";
    uint16_t Port = protocol::DefaultPort;
    std::string UserId;
    std::string NickName;
    // Set before the handshake goes out (which is after Connect returns).
    std::string GameVersion;
    // Follow the master client's LoadLevel: load every scene the room loads.
    bool AutomaticallySyncScene = false;
    // Allow this client, as master, to close other members' connections.
    bool EnableCloseConnection = false;
    // How long after a connection lost inside a room the client keeps trying to reconnect and
    // take its seat back (a little past the server's usual grace); 0: a lost connection ends
    // the stay in the room.
    float RejoinSeconds = 35.0f;
    // Hold the game's messages (HoldGameMessages) from the poll in which a member of the room
    // goes away or this client loses its connection inside the room, that poll's earlier
    // messages included, so that a game that pauses for the away seat runs none of them in
    // the frame it pauses; the game ends the hold.
    bool HoldGameMessagesWhileAway = false;
};

// One app's view of the room service: connection, lobby, rooms, players, properties, remote
// calls, network-instantiated objects and the synchronised scene. Installed once per app; it
// polls its transport in the app's network phase and delivers every notice then, on the main
// thread, to the app's NetworkCallbacks components. Misuse (not connected, not in a room, not
// the master) is a logged error and a no-op that returns false.
//
// It is the facade over one class per subject: the connection (ClientConnection), the copy of
// the room (RoomMirror), remote calls (RpcRouter), the view ids (ViewRegistry), instances
// (NetworkInstantiator) and the messages held during a scene load (SceneHold). It turns what
// arrives into their changes and the callbacks' notices.
class NetworkClient {
public:
    // Calls for objects not created yet wait this long at most, and this many at most.
    static constexpr double PendingRpcSeconds = RpcRouter::PendingRpcSeconds;
    static constexpr size_t MaxPendingRpcs = RpcRouter::MaxPendingRpcs;
    // Messages held while a scene loads, at most.
    static constexpr size_t MaxHeldMessages = SceneHold::MaxHeldMessages;
    // View ids of scene objects are 1..999; an actor's instances use actor * 1000 + 1..999.
    static constexpr int ViewIdsPerActor = ViewRegistry::ViewIdsPerActor;

    NetworkClient(App& app, std::unique_ptr<ClientTransport> transport);
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Makes a client for `app` over `transport`, installs it as the app's service and hooks it
    // into the app's network phase and scene loads.
    static NetworkClient& Install(App& app, std::unique_ptr<ClientTransport> transport);

    NetworkSettings& Settings() { return _settings; }
    // The custom record types this client encodes and decodes.
    CustomTypes& Types() { return _types; }

    // Connects to Settings().Host and Port.
    bool ConnectUsingSettings();
    // Connects to a server; OnConnected and OnConnectedToMaster (or OnDisconnected) follow.
    bool Connect(const std::string& host, uint16_t port);
    // Swaps `transport` (another room service's) with the current one, only while
    // disconnected; false (logged) and nothing changes otherwise.
    bool SwapTransport(std::unique_ptr<ClientTransport>& transport) {
        return _connection.SwapTransport(transport);
    }
    // Ends the connection; OnDisconnected(ClientRequest) follows in the next network phase.
    void Disconnect();
    // The transport is connected (the handshake may still be running).
    bool IsConnected() const { return _connection.IsConnected(); }
    // Connected and accepted, with no room operation under way.
    bool IsConnectedAndReady() const { return _connection.IsConnectedAndReady(); }
    // The cause of the last disconnect since the last Connect, if the connection ended.
    std::optional<DisconnectCause> LastDisconnectCause() const { return _lastDisconnectCause; }
    bool InLobby() const { return _connection.InLobby(); }
    bool InRoom() const { return _mirror.Room() != nullptr; }

    // Joins the default lobby: room-list updates arrive from then on.
    bool JoinLobby();
    // Creates a room (empty name: the service picks one) and joins it.
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    // Joins a random open, visible room; OnJoinRandomFailed when none fits.
    bool JoinRandomRoom();
    // Joins a random room, or creates `name` with `options` when none fits.
    bool JoinRandomOrCreateRoom(const std::string& name, const RoomOptions& options);
    // Takes back the seat that `secret` was given for in room `name`, as a client started again
    // after it lost its process: a JoinedRoom enters the room as a join does (OnJoinedRoom), a
    // refusal is OnJoinRoomFailed (SecretRefused, ActorActive). A seat the service still sees
    // connected (the ended process's connection not yet timed out) is asked for again for
    // HeldSeatWaitSeconds before ActorActive is heard.
    bool RejoinRoom(const std::string& name, const std::string& secret);
    bool LeaveRoom();
    // Asks for the presence of these users; OnFriendListUpdate follows.
    bool FindFriends(const std::vector<std::string>& userIds);
    // As master (with EnableCloseConnection), closes another member's connection.
    bool CloseConnection(const NetworkPlayer& player);
    // Changes the nickname shown to other players.
    void SetNickName(const std::string& nickName);

    NetworkPlayer& LocalPlayer() { return _mirror.LocalPlayer(); }
    // The current room, or nullptr outside one.
    NetworkRoom* CurrentRoom() const { return _mirror.Room(); }
    bool IsMasterClient() const { return _mirror.IsMasterClient(); }
    // The master client of the current room, or nullptr.
    NetworkPlayer* MasterClient() const { return _mirror.MasterClient(); }
    // The rooms the lobby reported since the client last entered it (removed ones dropped).
    const std::map<std::string, RoomInfo>& RoomList() const { return _mirror.RoomList(); }

    // Loads a scene: as master in a room with AutomaticallySyncScene, for the whole room;
    // otherwise for this client only.
    void LoadLevel(const std::string& name);

    // Instantiates object template `name` on every client of the room: here at once, owned by
    // this client, with a fresh view id for each of its NetworkIdentity components (in template
    // order). nullptr (logged) outside a room or for a broken template.
    GameObject* Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                            ValueArray data = {});
    // Destroys a network-instantiated (or scene) object on every client; by its owner or the
    // master only.
    bool Destroy(GameObject& object);

    // --- Used by NetworkIdentity and NetworkBodySync. ---

    // Sends a remote call of `identity`; runs it here at once when this client is a target.
    void SendRpc(NetworkIdentity& identity, const std::string& method, ValueArray args,
                 RpcTarget target, int targetActor);
    void SendBodySync(const protocol::BodySync& body);
    // Registers a scene object's identity under its view id (idempotent).
    void Register(NetworkIdentity& identity) { _views.Register(identity); }
    void Unregister(NetworkIdentity& identity) { _views.Unregister(identity); }
    // The live identity with that view id, or nullptr.
    NetworkIdentity* FindIdentity(int viewId) const { return _views.Find(viewId); }
    // The actor number of this client in the room (0 outside one).
    int LocalActor() const { return _mirror.LocalActor(); }

    // --- Used by NetworkPlayer and NetworkRoom. ---
    bool SendPlayerProperties(NetworkPlayer& player, const Hashtable& changes);
    bool SendRoomProperties(const Hashtable& changes);
    void SendRoomFlags(std::optional<bool> isOpen, std::optional<bool> isVisible);

    // Polls the transport and delivers what arrived; the app's network phase calls it.
    void Poll();

    // While the game is paused for an away seat, what changes the game (remote calls, objects,
    // properties, flags, scene loads, body states, renames) waits, in order of arrival, and
    // runs when the hold ends; notices of the connection, the room's members, the master and
    // their activity still arrive. Call it during the network phase (after Poll) so that held
    // messages run in the frame that resumes play.
    void HoldGameMessages(bool hold);
    bool HoldsGameMessages() const { return _pauseHold.Holding(); }
    // The connection was lost inside a room and the client is taking its seat back.
    bool IsRejoining() const { return _rejoining; }
    // The secret that takes this client's seat in the current room back (empty outside one);
    // it changes with every rejoin. Never log or show it.
    const std::string& RejoinSecret() const { return _rejoinSecret; }

private:
    using State = ClientConnection::State;

    bool StartJoin(const protocol::Message& request, bool creates);
    void HandleMessage(const protocol::Message& message);
    // Whether a member of the room goes away, or this client's connection inside the room is
    // lost for a rejoin, among `inbox`.
    bool AwayBegins(const std::vector<ClientConnection::Inbound>& inbox) const;
    // The scene that the held messages load last, or `current` where they load none.
    std::string HeldSceneOr(const std::string& current) const;
    // Whether `message` is an instance that a rejoin resent and this client has already, live
    // or in a held message: it is dropped, so that instances keep the order they came in.
    bool ResentInstanceKept(const protocol::Message& message) const;
    void HandleDisconnected(DisconnectCause cause);
    void HandleOperationResult(const protocol::OperationResult& result);
    void HandleJoinedRoom(const protocol::JoinedRoom& joined);
    // The room asked for lives on another server: leaves this one to ask there (once per
    // request), or fails the request as refused.
    void HandleRedirect(const protocol::Redirect& redirect);
    // `result` as the answer to the join the game asked for, when a redirect asked otherwise.
    protocol::OperationResult AsAsked(protocol::OperationResult result) const;
    // Whether a failed join of the room a random join was redirected to is asked again as the
    // random join (once per request) rather than heard by the game.
    bool MatchAgain(const protocol::OperationResult& result);
    // Connects to the server a redirect named, once what this connection delivered is done.
    void FollowRedirect();
    void HandleSceneLoad(const std::string& name);
    void OnSceneLoaded();
    // Runs held messages (the room's cached objects among them) once no scene load is pending.
    void ReleaseHeld();
    void LeaveRoomLocally();
    // Whether the connection that ended with `cause` is taken up again to rejoin the room.
    bool StartRejoin(DisconnectCause cause);
    // Ends a rejoin that cannot succeed as the lost connection would have ended.
    void GiveUpRejoin();
    // Sends `request` as the rejoin under way, asked again on ActorActive until `until`.
    void AskForSeat(const protocol::RejoinRoom& request, double until);
    // Whether `result` refuses the seat only because its earlier connection still holds it
    // and there is time to ask again (then Poll asks again in SeatRetrySeconds).
    bool WaitForHeldSeat(const protocol::OperationResult& result);
    // Runs `notice` on every enabled NetworkCallbacks component, in creation order.
    void Notify(const std::function<void(NetworkCallbacks&)>& notice);

    App* _app;
    NetworkSettings _settings;
    CustomTypes _types;
    ClientConnection _connection;
    RoomMirror _mirror;
    ViewRegistry _views;
    RpcRouter _rpcs;
    NetworkInstantiator _instances;
    SceneHold _hold;
    SceneHold _pauseHold;  // held by HoldGameMessages
    std::optional<DisconnectCause> _lastDisconnectCause;
    std::string _host;
    uint16_t _port = 0;
    // The room and secret of the last JoinedRoom; never logged.
    std::string _rejoinRoom;
    std::string _rejoinSecret;
    bool _rejoining = false;
    double _rejoinUntil = 0.0;  // the app's RealNow
    // The service notices a connection that went silent within its peer timeout (at most 5 s);
    // a seat that such a connection holds is asked for again until then.
    static constexpr double HeldSeatWaitSeconds = 10.0;
    static constexpr double SeatRetrySeconds = 0.5;
    // The rejoin under way, for asking again while the seat is held (RealNow times; Next 0:
    // no answer to wait out).
    struct SeatAsk {
        protocol::RejoinRoom Request;
        double Until = 0.0;
        double Next = 0.0;
    };
    std::optional<SeatAsk> _seatAsk;
    // The join under way as it was asked, and whether it has followed a redirect already.
    std::optional<protocol::Message> _joinRequest;
    bool _redirected = false;
    bool _rematched = false;  // the join random has been asked again after a missed redirect
    // A redirect being followed: where to, and what to ask there after its Welcome.
    std::optional<std::pair<std::string, uint16_t>> _redirectTarget;
    std::optional<protocol::Message> _redirectRequest;
};
