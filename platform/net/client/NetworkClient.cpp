/*
 * Drives a client's whole session with the room service: connecting, joining and leaving rooms,
 * following redirects, winning a seat back after a loss, and telling components about it. Poll
 * runs once per network phase; it takes a batch from the connection, releases messages that were
 * waiting, then handles, holds or drops each new one, and HandleMessage updates the mirror,
 * objects or calls before Notify runs the hooks. Two queues delay messages: _hold while a scene
 * loads, _pauseHold while the game is paused. A rejoin keeps room, objects and queues, whereas any
 * other end clears them. Connection state decides which requests are allowed.
 */
#include "platform/net/client/NetworkClient.h"

#include <algorithm>
#include <type_traits>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/NetworkBodySync.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkRequire.h"
#include "platform/net/service/ServerAddress.h"

namespace {

using protocol::KindOf;

// The messages that change the game rather than the connection or the room's membership.
bool ChangesTheGame(const protocol::Message& message) {
    // Decides what a pause may hold back. Connection and membership messages such as Welcome,
    // JoinedRoom or PlayerActivity are not listed, so a rejoin can complete while the game waits.
    // A new message kind that acts on objects or properties has to be added here, or it would
    // overtake the held ones.
    return std::visit(
        [](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            return std::is_same_v<T, protocol::RoomPropertiesChanged> ||
                   std::is_same_v<T, protocol::PlayerPropertiesChanged> ||
                   std::is_same_v<T, protocol::RoomFlagsChanged> ||
                   std::is_same_v<T, protocol::RpcEvent> ||
                   std::is_same_v<T, protocol::Instantiated> ||
                   std::is_same_v<T, protocol::Destroyed> ||
                   std::is_same_v<T, protocol::SceneLoad> ||
                   std::is_same_v<T, protocol::NicknameChanged> ||
                   std::is_same_v<T, protocol::BodySyncRelay>;
        },
        message);
}

}  // namespace

NetworkClient::NetworkClient(App& app, std::unique_ptr<ClientTransport> transport)
    : _app(&app),
      _connection(std::move(transport), _types),
      _mirror(*this, _connection),
      _rpcs(app, _connection, _mirror, _views),
      _instances(app, _connection, _mirror, _views, _rpcs) {}

NetworkClient& NetworkClient::Install(App& app, std::unique_ptr<ClientTransport> transport) {
    NetworkClient& client = app.Install(std::make_unique<NetworkClient>(app, std::move(transport)));
    // Both callbacks hold a plain reference to the client, which therefore has to live as long as
    // the app can call them.
    app.AddSystem(App::Phase::Network, [&client](float) { client.Poll(); });
    app.AddSceneLoadedListener([&client](const std::string&, bool) { client.OnSceneLoaded(); });
    return client;
}

// ---- connection ----

bool NetworkClient::ConnectUsingSettings() {
    return Connect(_settings.Host, _settings.Port);
}

bool NetworkClient::Connect(const std::string& host, uint16_t port) {
    if (!_connection.Connect(host, port)) {
        return false;
    }
    // Reached just for a connect that started, so a refused call keeps the last cause and address.
    // Host and port are remembered for StartRejoin, and the identity is copied now, so later
    // changes to Settings().UserId wait for the next connect. Rejoins and redirects call
    // _connection.Connect directly and skip this.
    _lastDisconnectCause.reset();
    _host = host;
    _port = port;
    _mirror.SetLocalIdentity(_settings.UserId, _settings.NickName);
    return true;
}

void NetworkClient::Disconnect() {
    // Nothing is torn down here: the next Poll sees the request, discards that batch and runs
    // HandleDisconnected, so the hooks come from the network phase and not from inside this call.
    _connection.RequestDisconnect();
}

// ---- lobby and rooms ----

bool NetworkClient::JoinLobby() {
    if (!NetworkRequire(_connection.GetState() == State::Ready, "JoinLobby",
                        "wait for OnConnectedToMaster")) {
        return false;
    }
    if (!_connection.Send(protocol::JoinLobby{})) {
        return false;
    }
    // The lobby counts as joined once the request is sent, without waiting for an answer;
    // OnJoinedLobby comes from a later Poll.
    _connection.EnterLobby();
    return true;
}

bool NetworkClient::StartJoin(const protocol::Message& request, bool creates) {
    if (!NetworkRequire(_connection.GetState() == State::Ready, "joining a room",
                        "wait for OnConnectedToMaster, and leave the current room first")) {
        return false;
    }
    if (!_connection.Send(request)) {
        return false;
    }
    // From here until an answer the state is Joining, which blocks a second join. The request is
    // kept because a redirect may need its options and MatchAgain may send it again; both flags
    // start afresh, as each join has its own limit of redirects and rematches.
    _connection.BeginJoin(creates);
    _joinRequest = request;
    _redirected = false;
    _rematched = false;
    return true;
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return StartJoin(protocol::CreateRoom{name, options}, true);
}

bool NetworkClient::JoinRoom(const std::string& name) {
    return StartJoin(protocol::JoinRoom{name}, false);
}

bool NetworkClient::RejoinRoom(const std::string& name, const std::string& secret) {
    if (!StartJoin(protocol::RejoinRoom{name, secret}, false)) {
        return false;
    }
    // Set after StartJoin succeeded, with a deadline, so that WaitForHeldSeat can repeat the
    // request while the seat is still reported active.
    _seatAsk = SeatAsk{{name, secret}, _app->GetTimeState().RealNow + HeldSeatWaitSeconds};
    return true;
}

void NetworkClient::AskForSeat(const protocol::RejoinRoom& request, double until) {
    // The automatic counterpart of RejoinRoom, used after Welcome during a reconnect. It skips
    // StartJoin, so _joinRequest and the redirect flag keep their values, and its deadline is that
    // of the whole rejoin.
    _connection.BeginJoin(false);
    _connection.Send(request);
    _seatAsk = SeatAsk{request, until};
}

bool NetworkClient::WaitForHeldSeat(const protocol::OperationResult& result) {
    // True means the refusal is swallowed: the state stays Joining and the game hears nothing
    // until a later answer or the deadline.
    if (result.Operation != KindOf<protocol::RejoinRoom>() || !_seatAsk) {
        return false;
    }
    const double now = _app->GetTimeState().RealNow;
    // Just ActorActive is worth asking again. When the next try would fall on or after the
    // deadline, the wait ends now and the refusal takes its normal way.
    if (result.Code != ErrorCode::ActorActive || now + SeatRetrySeconds >= _seatAsk->Until) {
        _seatAsk.reset();
        return false;
    }
    // A time above zero arms the resend at the end of Poll.
    _seatAsk->Next = now + SeatRetrySeconds;
    return true;
}

bool NetworkClient::JoinRandomRoom() {
    return StartJoin(protocol::JoinRandomRoom{false, {}, ""}, false);
}

bool NetworkClient::JoinRandomOrCreateRoom(const std::string& name, const RoomOptions& options) {
    // Passing true as creates makes a later refusal report a failed creation rather than a failed
    // match.
    return StartJoin(protocol::JoinRandomRoom{true, options, name}, true);
}

bool NetworkClient::LeaveRoom() {
    if (!NetworkRequire(_connection.GetState() == State::InRoom, "LeaveRoom",
                        "join a room first")) {
        return false;
    }
    if (!_connection.Send(protocol::LeaveRoom{})) {
        return false;
    }
    // The room stays in the mirror until LeftRoom arrives; if the service refuses,
    // HandleOperationResult puts the state back.
    _connection.SetState(State::Leaving);
    return true;
}

bool NetworkClient::FindFriends(const std::vector<std::string>& userIds) {
    if (!NetworkRequire(IsConnectedAndReady(), "FindFriends", "wait for OnConnectedToMaster")) {
        return false;
    }
    return _connection.Send(protocol::FindFriends{userIds});
}

bool NetworkClient::CloseConnection(const NetworkPlayer& player) {
    // The master check has to come first: the membership check below uses CurrentRoom() without
    // testing it for null.
    if (!NetworkRequire(IsMasterClient(), "CloseConnection", "only the master client may close")) {
        return false;
    }
    if (!NetworkRequire(_settings.EnableCloseConnection, "CloseConnection",
                        "set Settings().EnableCloseConnection before connecting")) {
        return false;
    }
    if (!NetworkRequire(
            !player.IsLocal() && CurrentRoom()->GetPlayer(player.ActorNumber()) != nullptr,
            "CloseConnection", "pass another member of the current room")) {
        return false;
    }
    return _connection.Send(protocol::CloseConnection{player.ActorNumber()});
}

void NetworkClient::SetNickName(const std::string& nickName) {
    _settings.NickName = nickName;
    _mirror.SetLocalNickName(nickName);
    // While still connecting nothing is sent, because Hello reads the new name from _settings once
    // the transport is up.
    if (IsConnected()) {
        _connection.Send(protocol::NicknameChange{nickName});
    }
}

void NetworkClient::LoadLevel(const std::string& name) {
    _app->LoadScene(name);
    // Every caller loads the scene locally, but just a master with scene sync tells the room. Its
    // own messages then wait as well until OnSceneLoaded, so that those meant for the new scene do
    // not run in the old one.
    if (IsMasterClient() && _settings.AutomaticallySyncScene &&
        _connection.Send(protocol::LoadScene{name})) {
        _hold.Hold();
    }
}

// ---- properties, objects and remote calls ----

bool NetworkClient::SendPlayerProperties(NetworkPlayer& player, const Hashtable& changes) {
    return _mirror.SendPlayerProperties(player, changes);
}

bool NetworkClient::SendRoomProperties(const Hashtable& changes) {
    return _mirror.SendRoomProperties(changes);
}

void NetworkClient::SendRoomFlags(std::optional<bool> isOpen, std::optional<bool> isVisible) {
    _mirror.SendRoomFlags(isOpen, isVisible);
}

GameObject* NetworkClient::Instantiate(const std::string& name, Vector3 position,
                                       Quaternion rotation, ValueArray data) {
    return _instances.Instantiate(name, position, rotation, std::move(data));
}

bool NetworkClient::Destroy(GameObject& object) {
    return _instances.Destroy(object);
}

void NetworkClient::SendRpc(NetworkIdentity& identity, const std::string& method, ValueArray args,
                            RpcTarget target, int targetActor) {
    _rpcs.Send(identity, method, std::move(args), target, targetActor);
}

void NetworkClient::SendBodySync(const protocol::BodySync& body) {
    if (InRoom()) {
        // A lost state is not worth resending, since the owner's next one replaces it.
        _connection.Send(body, Channel::Unreliable);
    }
}

// ---- scene loads ----

void NetworkClient::HandleSceneLoad(const std::string& name) {
    if (!_settings.AutomaticallySyncScene) {
        return;
    }
    _app->LoadScene(name);
    // What follows in the stream belongs to the new scene, so it waits until OnSceneLoaded lifts
    // the hold.
    _hold.Hold();
}

void NetworkClient::OnSceneLoaded() {
    // A finished load ends the special treatment of resent instances after a rejoin: from now on
    // they are created again. Release just lifts the hold; the waiting messages run at the next
    // ReleaseHeld, by which time the new scene's objects are registered and can be found by view
    // id.
    _instances.KeepLiveInstances(false);
    _hold.Release();
    _views.RegisterSceneObjects(_app->GetScene());
}

// ---- receiving ----

void NetworkClient::Poll() {
    if (!_connection.HasTransport()) {
        return;
    }
    App::Scope scope(*_app);
    std::vector<ClientConnection::Inbound> inbox = _connection.Poll();

    // Tested before anything is handled, so after Disconnect() no message of this batch reaches
    // the game.
    if (_connection.DisconnectRequested()) {
        HandleDisconnected(DisconnectCause::ClientRequest);
        return;
    }
    if (_connection.TakeLobbyNotice()) {
        Notify([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
    }
    // The whole batch is searched before any of it is handled, so game messages that arrived just
    // ahead of the loss are held too, as are those ReleaseHeld would run next.
    if (_settings.HoldGameMessagesWhileAway && !_pauseHold.Holding() && AwayBegins(inbox)) {
        _pauseHold.Hold();
    }
    // Older messages go first; handling the new batch before them would break the order of
    // arrival.
    ReleaseHeld();
    using Kind = ClientConnection::Inbound::Kind;
    for (ClientConnection::Inbound& item : inbox) {
        // A message in this batch may have closed the connection, for a redirect or a protocol
        // mismatch, and the items behind it must not touch the state left for the next one.
        if (_connection.GetState() == State::Disconnected && item.What != Kind::Connected) {
            continue;  // the rest of a connection that has ended
        }
        switch (item.What) {
            case Kind::Connected:
                _connection.SetState(State::Handshake);
                _connection.Send(protocol::Hello{protocol::Version, _settings.UserId,
                                                 _settings.NickName, _settings.GameVersion});
                if (!_redirectRequest) {  // a redirect stays inside the join under way
                    Notify([](NetworkCallbacks& c) { c.OnConnected(); });
                }
                break;
            case Kind::Disconnected:
                HandleDisconnected(item.Cause);
                break;
            case Kind::Message:
                // Checked before either queue, or a copy of an instance the game already has would
                // be queued and created a second time.
                if (ResentInstanceKept(item.Body)) {
                    break;
                }
                // The pause is asked first because its queue is the later of the two: on release
                // its messages go behind those still waiting for a scene.
                if (_pauseHold.Holding() && ChangesTheGame(item.Body)) {
                    _pauseHold.Keep(std::move(item.Body));
                } else if (_hold.MustWait()) {
                    _hold.Keep(std::move(item.Body));
                } else {
                    HandleMessage(item.Body);
                }
                break;
        }
    }
    // Next is cleared before the send, so each refusal leads to one new request and not one per
    // frame. Outside Joining the answer is no longer wanted.
    if (_seatAsk && _seatAsk->Next > 0.0 && _app->GetTimeState().RealNow >= _seatAsk->Next &&
        _connection.GetState() == State::Joining) {
        _seatAsk->Next = 0.0;
        _connection.Send(_seatAsk->Request);
    }
    // Left to the end on purpose: connecting inside the loop would leave the Disconnected state,
    // and the old server's remaining items would pass the check above.
    FollowRedirect();
}

void NetworkClient::ReleaseHeld() {
    if (_hold.Holding()) {
        return;
    }
    if (!_pauseHold.Holding()) {
        // Calls that wait for their objects count as game changes, so they stay put during a
        // pause.
        _rpcs.RetryPending();
    }
    // State and queue are asked again after each message, since handling one can end the
    // connection or start another scene load. A game message released from the scene queue can
    // still move on to the pause queue.
    while (_connection.GetState() != State::Disconnected) {
        std::optional<protocol::Message> message = _hold.Next();
        if (!message) {
            break;
        }
        if (_pauseHold.Holding() && ChangesTheGame(*message)) {
            _pauseHold.Keep(std::move(*message));
        } else {
            HandleMessage(*message);
        }
    }
}

std::string NetworkClient::HeldSceneOr(const std::string& current) const {
    // Messages the pause holds arrived after those a scene load holds.
    return _pauseHold.LastSceneLoad().value_or(_hold.LastSceneLoad().value_or(current));
}

bool NetworkClient::ResentInstanceKept(const protocol::Message& message) const {
    const auto* created = std::get_if<protocol::Instantiated>(&message);
    // Applies just between a rejoin and the next scene load, while live instances are kept. An
    // instance without view ids cannot be recognised and is let through.
    if (!_instances.KeepsLiveInstances() || created == nullptr || created->Object.ViewIds.empty()) {
        return false;
    }
    const std::vector<int32_t>& ids = created->Object.ViewIds;
    // An instance counts as kept when each of its view ids is registered, or when its creation
    // still waits in a queue, found by the first id. If ids 7 and 8 were sent and 8 is gone, it is
    // not skipped.
    return std::ranges::all_of(ids, [this](int32_t id) { return FindIdentity(id) != nullptr; }) ||
           _pauseHold.HoldsInstance(ids.front()) || _hold.HoldsInstance(ids.front());
}

bool NetworkClient::AwayBegins(const std::vector<ClientConnection::Inbound>& inbox) const {
    if (!InRoom()) {
        return false;
    }
    using Kind = ClientConnection::Inbound::Kind;
    return std::ranges::any_of(inbox, [this](const ClientConnection::Inbound& item) {
        if (item.What == Kind::Disconnected) {
            // Mirrors the tests in StartRejoin: a loss that will not be followed by a rejoin must
            // not start a pause, as the room is about to be left.
            return item.Cause == DisconnectCause::Timeout && _settings.RejoinSeconds > 0.0f &&
                   !_rejoinSecret.empty();
        }
        const auto* activity = std::get_if<protocol::PlayerActivity>(&item.Body);
        // The kind is tested too, because items that are not messages carry a default Body that
        // says nothing.
        return item.What == Kind::Message && activity != nullptr && activity->IsInactive;
    });
}

void NetworkClient::HoldGameMessages(bool hold) {
    if (hold) {
        _pauseHold.Hold();
        return;
    }
    // Releasing replays the queue at once, inside the caller's call. Game code may call from
    // outside the network phase, hence the scope. Messages that must still wait for a scene join
    // the end of that queue and keep their order.
    _pauseHold.Release();
    App::Scope scope(*_app);
    while (std::optional<protocol::Message> message = _pauseHold.Next()) {
        if (_hold.MustWait()) {
            _hold.Keep(std::move(*message));
        } else {
            HandleMessage(*message);
        }
    }
}

void NetworkClient::HandleDisconnected(DisconnectCause cause) {
    // A connection that already ended is ignored, so closing the transport ourselves and then
    // hearing it report the end does not notify twice.
    if (!_connection.MarkDisconnected()) {
        return;
    }
    // Dropped before StartRejoin: a pending redirect or seat request belonged to the connection
    // that ended, and a rejoin makes its own after Welcome.
    _redirectRequest.reset();
    _seatAsk.reset();
    if (StartRejoin(cause)) {
        return;
    }
    _rejoining = false;
    _lastDisconnectCause = cause;
    _mirror.ClearRoomList();
    _hold.Clear();
    _rpcs.Clear();
    if (InRoom()) {
        // The room is gone before OnLeftRoom runs, and the cause is stored before OnDisconnected,
        // so hooks see the final state and may connect again.
        LeaveRoomLocally();
        Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
    }
    Notify([cause](NetworkCallbacks& c) { c.OnDisconnected(cause); });
}

bool NetworkClient::StartRejoin(DisconnectCause cause) {
    const double now = _app->GetTimeState().RealNow;
    // A timeout is the one cause that starts a rejoin; once it runs, a failed connect counts as
    // well and leads to another try. Any other cause, such as a client request or a protocol
    // mismatch, ends the session.
    const bool lost = cause == DisconnectCause::Timeout ||
                      (_rejoining && cause == DisconnectCause::ConnectFailed);
    if (!lost || !InRoom() || _rejoinSecret.empty() || _settings.RejoinSeconds <= 0.0f ||
        (_rejoining && now >= _rejoinUntil)) {
        return false;
    }
    // What arrived before the loss stays: held messages and calls waiting for their objects
    // run once the seat is back, as they would have without the loss.
    if (!_rejoining) {
        _rejoining = true;
        _redirected = false;  // the rejoin is a request of its own: it may follow one redirect
        // The deadline is set once per loss, so failed tries do not extend it. With RejoinSeconds
        // at 30 and a loss at 100, a failure at 129 tries again and one at 130 gives up.
        _rejoinUntil = now + _settings.RejoinSeconds;
        Log::Info("Network: connection lost in room '{}'; reconnecting to take the seat back",
                  _rejoinRoom);
        Notify([](NetworkCallbacks& c) { c.OnReconnecting(); });
    }
    // The address is that of the room's own server, since FollowRedirect stores it after a
    // redirect. Connect needs the Disconnected state, which HandleDisconnected set before calling
    // here.
    return _connection.Connect(_host, _port);
}

void NetworkClient::GiveUpRejoin() {
    // Transport and state are closed before any hook runs, so a later report of this end is
    // ignored. The game hears Timeout, the loss that began the rejoin, and not the refusal that
    // ended it.
    _connection.CloseTransport();
    _hold.Clear();
    _connection.MarkDisconnected();
    _rejoining = false;
    _lastDisconnectCause = DisconnectCause::Timeout;
    LeaveRoomLocally();
    Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
    Notify([](NetworkCallbacks& c) { c.OnDisconnected(DisconnectCause::Timeout); });
}

void NetworkClient::LeaveRoomLocally() {
    // Sends nothing and calls no hook; callers notify afterwards. Clearing the secret also stops
    // StartRejoin from trying for a room that has been left.
    _rejoinSecret.clear();
    _pauseHold.Clear();
    _instances.DropAll();
    _rpcs.Clear();
    _mirror.Leave();
}

void NetworkClient::HandleOperationResult(const protocol::OperationResult& result) {
    // Success needs no action here: joins and leaves are completed by JoinedRoom and LeftRoom.
    if (result.Code == ErrorCode::Ok) {
        return;
    }
    if (WaitForHeldSeat(result)) {
        return;
    }
    const uint8_t op = result.Operation;
    // A refusal during a reconnect ends the whole session, as the game never asked for this join
    // and has no failed-join hook to expect.
    if (op == KindOf<protocol::RejoinRoom>() && _rejoining) {
        Log::Error("Network: the room service refused to give the seat back: {} (code {})",
                   result.Message, static_cast<int>(result.Code));
        GiveUpRejoin();
        return;
    }
    const bool joining = _connection.GetState() == State::Joining;
    if (joining &&
        (op == KindOf<protocol::CreateRoom>() || op == KindOf<protocol::JoinRoom>() ||
         op == KindOf<protocol::RejoinRoom>() || op == KindOf<protocol::JoinRandomRoom>())) {
        // Back to Ready before the hooks, so a handler can start another join at once.
        _connection.SetState(State::Ready);
        ErrorCode code = result.Code;
        const std::string& message = result.Message;
        // JoinRandomRoom leads to OnJoinRandomFailed; JoinRandomOrCreateRoom leads to
        // OnCreateRoomFailed, unless the code is NoRandomMatchFound.
        if (op == KindOf<protocol::JoinRoom>() || op == KindOf<protocol::RejoinRoom>()) {
            Notify([&](NetworkCallbacks& c) { c.OnJoinRoomFailed(code, message); });
        } else if (op == KindOf<protocol::CreateRoom>() ||
                   (_connection.JoinCreates() && code != ErrorCode::NoRandomMatchFound)) {
            // Join-random-or-create fails only when its creation fails.
            Notify([&](NetworkCallbacks& c) { c.OnCreateRoomFailed(code, message); });
        } else {
            Notify([&](NetworkCallbacks& c) { c.OnJoinRandomFailed(code, message); });
        }
        return;
    }
    // For refusals that belong to no join, the mirror is told which kind of operation failed.
    _mirror.WriteRefused(op);
    if (op == KindOf<protocol::LeaveRoom>() && _connection.GetState() == State::Leaving) {
        // The seat is still held when leaving was refused, so the state returns to InRoom and
        // LeaveRoom can be called again.
        _connection.SetState(InRoom() ? State::InRoom : State::Ready);
    }
    Log::Error("The room service refused an operation (kind {}): {} (code {})", op, result.Message,
               static_cast<int>(result.Code));
}

void NetworkClient::HandleRedirect(const protocol::Redirect& redirect) {
    if (_connection.GetState() != State::Joining) {
        Log::Error("Network: ignored a redirect to {} outside a join", redirect.Address);
        return;
    }
    // The kind the game is waiting on, used when the redirect fails, so the failure reaches the
    // right hook or, during a rejoin, GiveUpRejoin.
    const uint8_t asked = _rejoining     ? KindOf<protocol::RejoinRoom>()
                          : _joinRequest ? static_cast<uint8_t>(_joinRequest->index())
                                         : redirect.Operation;
    std::optional<protocol::Message> next;
    // The redirect supplies the room's name, the client supplies the rest: options from the saved
    // request, name and secret from the last joined room for a rejoin. A JoinRandomOrCreateRoom
    // redirected as CreateRoom with name "R7" becomes CreateRoom "R7" with the caller's options.
    // Any other pairing leaves next empty.
    if (redirect.Operation == KindOf<protocol::JoinRoom>() && !_rejoining) {
        next = protocol::JoinRoom{redirect.Name};
    } else if (redirect.Operation == KindOf<protocol::RejoinRoom>() && _rejoining) {
        next = protocol::RejoinRoom{_rejoinRoom, _rejoinSecret};
    } else if (redirect.Operation == KindOf<protocol::CreateRoom>() && !_rejoining &&
               _joinRequest) {
        // A create that matchmaking placed on another server, with this request's options.
        if (const auto* random = std::get_if<protocol::JoinRandomRoom>(&*_joinRequest)) {
            next = protocol::CreateRoom{redirect.Name, random->Options};
        } else if (const auto* create = std::get_if<protocol::CreateRoom>(&*_joinRequest)) {
            next = protocol::CreateRoom{redirect.Name, create->Options};
        }
    }
    const std::optional<ServerAddress> target = ServerAddress::Parse(redirect.Address);
    if (_redirected || !next || !target) {
        // Two servers that disagree about a room must not bounce the client between them.
        HandleOperationResult(
            {asked, ErrorCode::GameDoesNotExist,
             fmt::format("the room's server could not be reached through {} ({})", redirect.Address,
                         _redirected ? "redirected twice" : "bad redirect")});
        return;
    }
    Log::Info("Network: the room lives at {}; connecting there", redirect.Address);
    _redirected = true;
    // While this is set, Poll keeps OnConnected quiet and Welcome sends it in place of
    // OnConnectedToMaster, so the game sees one uninterrupted join.
    _redirectRequest = std::move(next);
    _redirectTarget = std::pair{target->Host, target->Port};
    // What this connection still delivers is stale: the client has left it.
    _connection.CloseTransport();
    // Marked directly rather than through HandleDisconnected, which would drop the request just
    // stored and tell the game the connection ended.
    _connection.MarkDisconnected();
}

protocol::OperationResult NetworkClient::AsAsked(protocol::OperationResult result) const {
    // After a redirect the client asked the other server for the room by another kind; the
    // game hears the answer to what it asked.
    if (_redirected && _joinRequest && _connection.GetState() == State::Joining &&
        (result.Operation == KindOf<protocol::JoinRoom>() ||
         result.Operation == KindOf<protocol::CreateRoom>())) {
        result.Operation = static_cast<uint8_t>(_joinRequest->index());
    }
    return result;
}

bool NetworkClient::MatchAgain(const protocol::OperationResult& result) {
    const bool random =
        _joinRequest && std::holds_alternative<protocol::JoinRandomRoom>(*_joinRequest);
    const bool missed = result.Code == ErrorCode::GameFull ||
                        result.Code == ErrorCode::GameClosed ||
                        result.Code == ErrorCode::GameDoesNotExist;
    // Just a random match that was redirected to a room and missed it qualifies, and one time per
    // join, because _rematched stays set until the next StartJoin.
    if (!_redirected || _rematched || _rejoining || !random || !missed ||
        result.Operation != KindOf<protocol::JoinRoom>() ||
        _connection.GetState() != State::Joining) {
        return false;
    }
    // The room matchmaking picked filled or closed before this client reached it: the server
    // here matches again (another open room, or a new one), and may redirect once more.
    Log::Info("Network: the matched room was taken meanwhile ({}); matching again", result.Message);
    _rematched = true;
    // Cleared so that the new match may redirect once more; the state is still Joining, so the
    // original request can be sent as it is.
    _redirected = false;
    _connection.Send(*_joinRequest);
    return true;
}

void NetworkClient::FollowRedirect() {
    if (!_redirectTarget) {
        return;
    }
    // The pair is copied, so resetting the target does not touch host and port.
    const auto [host, port] = *_redirectTarget;
    _redirectTarget.reset();
    if (!_connection.Connect(host, port)) {
        // The connection was already marked as ended, and HandleDisconnected would return without
        // a word; Connecting gives it an end to report.
        _connection.SetState(State::Connecting);  // ends as a connect that failed
        HandleDisconnected(DisconnectCause::ConnectFailed);
        return;
    }
    // Stored after a started connect, so a later rejoin goes to the server that has the room.
    _host = host;
    _port = port;
}

void NetworkClient::HandleJoinedRoom(const protocol::JoinedRoom& joined) {
    // A rejoin keeps the scene, the objects and the players the game holds: the room's state
    // is taken in place and the cached instances it resends are the ones kept.
    const bool rejoin =
        _rejoining && InRoom() && joined.Name == _rejoinRoom && joined.LocalActor == LocalActor();
    _connection.SetState(State::InRoom);
    _seatAsk.reset();
    if (rejoin) {
        _mirror.Rejoin(joined);
        // From now until the next scene load, ResentInstanceKept skips the instances the service
        // sends again.
        _instances.KeepLiveInstances(true);
    } else {
        if (InRoom()) {
            // A reconnect that led to another seat leaves the old room first, so nothing of it
            // mixes with the new one.
            LeaveRoomLocally();
        }
        _instances.RestartViewIds();
        _mirror.Enter(joined);
    }
    _rejoining = false;
    // Stored on each join, since the next loss needs the room and secret of this seat.
    _rejoinRoom = joined.Name;
    _rejoinSecret = joined.RejoinSecret;
    // After a rejoin the scene to compare with is the one the held messages lead to: a load
    // among them runs in its place, and following the room now would load that scene twice.
    const std::string heading =
        rejoin ? HeldSceneOr(_app->GetScene().Name()) : _app->GetScene().Name();
    // A room in "Arena" with the game there already loads nothing and releases the waiting
    // messages; from another scene it loads "Arena", and they wait for it.
    const bool load =
        _settings.AutomaticallySyncScene && !joined.Scene.empty() && joined.Scene != heading;
    if (rejoin) {
        Log::Info("Network: took the seat back in room '{}'", joined.Name);
    } else {
        if (joined.Created) {
            Notify([](NetworkCallbacks& c) { c.OnCreatedRoom(); });
        }
        Notify([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
    }
    if (load) {
        HandleSceneLoad(joined.Scene);
    } else {
        ReleaseHeld();
    }
}

void NetworkClient::HandleMessage(const protocol::Message& message) {
    // Picks the branch by message type at compile time. A hook runs after the mirror has changed,
    // and for most room changes just when the mirror reports that the change applied.
    std::visit(
        [this](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, protocol::Welcome>) {
                // Compared before anything else is sent, as no later message could be relied on. A
                // mismatch is not a loss, so no rejoin follows.
                if (m.ProtocolVersion != protocol::Version) {
                    Log::Error(
                        "The room service speaks protocol version {}, this client {}; "
                        "update the client or the server",
                        m.ProtocolVersion, protocol::Version);
                    _connection.CloseTransport();
                    HandleDisconnected(DisconnectCause::ProtocolMismatch);
                    return;
                }
                _connection.SetState(State::Ready);
                if (_redirectRequest) {
                    // BeginJoin keeps the old creates value, which survived the reconnect, so a
                    // refusal still picks the right failure hook.
                    _connection.BeginJoin(_connection.JoinCreates());
                    _connection.Send(*_redirectRequest);
                    _redirectRequest.reset();
                    return;
                }
                if (_rejoining) {
                    AskForSeat(protocol::RejoinRoom{_rejoinRoom, _rejoinSecret}, _rejoinUntil);
                    return;
                }
                Notify([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
            } else if constexpr (std::is_same_v<T, protocol::Redirect>) {
                HandleRedirect(m);
            } else if constexpr (std::is_same_v<T, protocol::OperationResult>) {
                // MatchAgain needs the result as the server sent it: AsAsked would rewrite
                // JoinRoom to JoinRandomRoom and the match would not be recognised.
                if (!MatchAgain(m)) {
                    HandleOperationResult(AsAsked(m));
                }
            } else if constexpr (std::is_same_v<T, protocol::JoinedRoom>) {
                HandleJoinedRoom(m);
            } else if constexpr (std::is_same_v<T, protocol::LeftRoom>) {
                if (InRoom()) {
                    LeaveRoomLocally();
                    _connection.SetState(State::Ready);
                    Notify([](NetworkCallbacks& c) { c.OnLeftRoom(); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerEntered>) {
                if (auto player = _mirror.AddPlayer(m.Player)) {
                    Notify([&](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerLeft>) {
                // The returned pointer gives the hook a player to look at although the room no
                // longer lists it.
                if (auto player = _mirror.RemovePlayer(m.Actor)) {
                    Notify([&](NetworkCallbacks& c) { c.OnPlayerLeftRoom(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerActivity>) {
                if (auto player = _mirror.SetInactive(m.Actor, m.IsInactive, m.WaitSeconds)) {
                    Notify([&](NetworkCallbacks& c) { c.OnPlayerActivityChanged(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::MasterChanged>) {
                if (auto player = _mirror.SwitchMaster(m.Actor)) {
                    Notify([&](NetworkCallbacks& c) { c.OnMasterClientSwitched(*player); });
                }
            } else if constexpr (std::is_same_v<T, protocol::RoomPropertiesChanged>) {
                if (_mirror.ApplyRoomProperties(m)) {
                    Notify([&](NetworkCallbacks& c) { c.OnRoomPropertiesUpdate(m.Properties); });
                }
            } else if constexpr (std::is_same_v<T, protocol::PlayerPropertiesChanged>) {
                if (auto player = _mirror.ApplyPlayerProperties(m)) {
                    Notify([&](NetworkCallbacks& c) {
                        c.OnPlayerPropertiesUpdate(*player, m.Properties);
                    });
                }
            } else if constexpr (std::is_same_v<T, protocol::RoomFlagsChanged>) {
                _mirror.ApplyFlags(m);
            } else if constexpr (std::is_same_v<T, protocol::RpcEvent>) {
                _rpcs.Receive(m);
            } else if constexpr (std::is_same_v<T, protocol::Instantiated>) {
                _instances.Create(m.Object);
            } else if constexpr (std::is_same_v<T, protocol::Destroyed>) {
                _instances.Destroyed(m.ViewId);
            } else if constexpr (std::is_same_v<T, protocol::SceneLoad>) {
                HandleSceneLoad(m.Name);
            } else if constexpr (std::is_same_v<T, protocol::RoomListUpdate>) {
                _mirror.ApplyRoomList(m.Rooms);
                Notify([&](NetworkCallbacks& c) { c.OnRoomListUpdate(m.Rooms); });
            } else if constexpr (std::is_same_v<T, protocol::FriendList>) {
                Notify([&](NetworkCallbacks& c) { c.OnFriendListUpdate(m.Friends); });
            } else if constexpr (std::is_same_v<T, protocol::NicknameChanged>) {
                _mirror.Rename(m.Actor, m.Nickname);
            } else if constexpr (std::is_same_v<T, protocol::Disconnecting>) {
                DisconnectCause cause =
                    m.Cause <= static_cast<uint8_t>(DisconnectCause::RateLimited)
                        ? static_cast<DisconnectCause>(m.Cause)
                        : DisconnectCause::BadData;
                _connection.CloseTransport();
                HandleDisconnected(cause);
            } else if constexpr (std::is_same_v<T, protocol::BodySyncRelay>) {
                // States for an object that does not exist here, or has no NetworkBodySync, are
                // dropped without a log line.
                if (NetworkIdentity* identity = FindIdentity(m.Body.ViewId)) {
                    if (auto* sync = identity->GetComponent<NetworkBodySync>()) {
                        sync->Receive(m.Sender, m.Body);
                    }
                }
            } else {
                Log::Error(
                    "The room service sent a message of kind {}, which only clients "
                    "send; client and server builds may differ",
                    KindOf<T>());
            }
        },
        message);
}

void NetworkClient::Notify(const std::function<void(NetworkCallbacks&)>& notice) {
    App::Scope scope(*_app);
    // The listeners of objects not destroyed, in creation order, found through the scene's
    // type index rather than a walk over every component.
    std::vector<Handle> listeners;
    // Inactive ones are collected too, because activity is judged when each listener's turn comes:
    // one that an earlier hook switched on still hears the notice, one switched off does not.
    // Components created meanwhile are not in the list.
    for (NetworkCallbacks* callbacks :
         _app->GetScene().FindObjectsOfType<NetworkCallbacks>(/*includeInactive=*/true)) {
        listeners.push_back(dynamic_cast<Component&>(*callbacks).GetHandle());
    }
    for (Handle handle : listeners) {
        // A hook may destroy other listeners, so each handle is looked up again just before its
        // call instead of keeping pointers.
        Component* component = HandleTable<Component>::Global().Get(handle);
        if (component != nullptr && component->IsActiveAndEnabled() &&
            !component->GetGameObject().IsDestroyed()) {
            notice(*dynamic_cast<NetworkCallbacks*>(component));
        }
    }
}
