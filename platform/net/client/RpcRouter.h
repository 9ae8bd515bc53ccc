#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/engine/Operations.h"
#include "platform/net/client/NetworkTypes.h"

class App;
class ClientConnection;
class NetworkIdentity;
class RoomMirror;
class ViewRegistry;

// A network client's remote calls: it sends them to their targets (running them here at once
// when this client is one), checks who sent each call against the authority its receiver
// declares (From), dispatches it to the receivers of the object's components, and keeps calls
// for objects not created yet until they are.
class RpcRouter {
public:
    // Calls for objects not created yet wait this long at most, and this many at most.
    static constexpr double PendingRpcSeconds = 5.0;
    static constexpr size_t MaxPendingRpcs = 256;

    RpcRouter(App& app, ClientConnection& connection, RoomMirror& mirror, ViewRegistry& views);

    // Sends remote call `method` of `identity`; runs it here at once when this client is a
    // target, as a call from the local player.
    void Send(NetworkIdentity& identity, const std::string& method, ValueArray args,
              RpcTarget target, int targetActor);
    // Dispatches a call that arrived, or keeps it until its object exists.
    void Receive(const protocol::RpcEvent& event);
    // Runs the kept calls for `viewId`, in arrival order, now that its object exists.
    void FlushPendingFor(int viewId);
    // Runs kept calls whose objects exist; drops (logged) those that waited too long.
    void RetryPending();
    // Forgets every kept call (the client left the room).
    void Clear() { _pending.clear(); }

private:
    struct PendingRpc {
        protocol::RpcEvent Event;
        double Since = 0.0;
    };

    // Runs the call on every receiver of the object's components bound under `method` for
    // these argument types that `sender` may reach; a refused sender gets one logged line, and
    // so does a call that no component binds.
    void Dispatch(NetworkIdentity& identity, const std::string& method, const ValueArray& args,
                  int sender);
    // Whether a receiver declared `from` takes a call from a sender who is (or is not) the
    // master client and the object's owner.
    static bool Allows(From from, bool fromMaster, bool fromOwner);

    App* _app;
    ClientConnection* _connection;
    RoomMirror* _mirror;
    ViewRegistry* _views;
    std::deque<PendingRpc> _pending;
};
