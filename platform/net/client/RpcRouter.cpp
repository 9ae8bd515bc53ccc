/*
 * Carries remote calls between the members of a room and the components of networked objects. Send
 * passes a call to the connection, to Dispatch here, or to both; Receive dispatches an arriving
 * call or queues it in _pending while its view id is unknown. Queued calls leave through
 * FlushPendingFor, by way of Receive or RetryPending, or expire in RetryPending. Dispatch is where
 * authority is checked, for local and received calls alike. Receivers can re-enter this class, so
 * the loops around them hold no iterator or component pointer across a call.
 */
#include "platform/net/client/RpcRouter.h"

#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/ClientConnection.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkRequire.h"
#include "platform/net/client/RoomMirror.h"
#include "platform/net/client/ViewRegistry.h"

namespace {

// "(int32, string)": the argument types of a call, for error lines.
std::string DescribeTypes(const ValueArray& args) {
    // Indexed by the numeric value of a Value's type, so the order here must match that enum and a
    // new type needs its name at the same position.
    static constexpr const char* names[] = {
        "null",   "bool",    "byte",    "int16",      "int32", "int64",     "float", "double",
        "string", "Vector2", "Vector3", "Quaternion", "array", "Hashtable", "custom"};
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += names[static_cast<size_t>(args[i].Type())];
    }
    return out + ")";
}

const char* Describe(From from) {
    switch (from) {
        case From::Anyone:
            return "any member";
        case From::Master:
            return "the master client";
        case From::Owner:
            return "the object's owner";
        case From::MasterOrOwner:
            return "the master client or the object's owner";
        case From::Nobody:
            break;
    }
    return "nobody";
}

}  // namespace

RpcRouter::RpcRouter(App& app, ClientConnection& connection, RoomMirror& mirror,
                     ViewRegistry& views)
    : _app(&app), _connection(&connection), _mirror(&mirror), _views(&views) {}

// Splits the target into a local run and a send. All becomes Others on the wire plus a run here,
// so this client does not depend on an echo; MasterClient and Player do one or the other. With
// local actor 2, a call to player 2 runs here and sends nothing, while one to player 3 is only
// sent.
void RpcRouter::Send(NetworkIdentity& identity, const std::string& method, ValueArray args,
                     RpcTarget target, int targetActor) {
    NetworkRoom* room = _mirror->Room();
    if (!NetworkRequire(room != nullptr, "RPC", "join a room before sending remote calls")) {
        return;
    }
    if (!NetworkRequire(
            identity.ViewId() != 0, "RPC",
            "the object has no view id: set _viewId in the scene or network-instantiate it")) {
        return;
    }
    bool runHere = false;
    bool send = true;
    RpcTarget wire = target;
    switch (target) {
        case RpcTarget::All:
            runHere = true;
            wire = RpcTarget::Others;
            break;
        case RpcTarget::Others:
            break;
        case RpcTarget::MasterClient:
            runHere = _mirror->IsMasterClient();
            send = !runHere;
            break;
        case RpcTarget::Player:
            if (!NetworkRequire(room->GetPlayer(targetActor) != nullptr, "RPC",
                                "the target player is not in the room")) {
                return;
            }
            runHere = targetActor == _mirror->LocalActor();
            send = !runHere;
            break;
    }
    // Sent before running here, so that calls the receiver makes reach the others after it.
    if (send &&
        !_connection->Send(protocol::SendRpc{identity.ViewId(), method, args, wire, targetActor})) {
        // A failed send also skips the local run, so a call to All does not take effect on this
        // client alone.
        return;
    }
    if (runHere) {
        Dispatch(identity, method, args, _mirror->LocalActor());
    }
}

void RpcRouter::Receive(const protocol::RpcEvent& event) {
    if (_views->Find(event.ViewId) != nullptr) {
        // Older calls kept for this object go first, so that arrival order holds. Their receivers
        // may remove the object, hence the second Find; if it is gone, the new call is queued like
        // any other early one.
        FlushPendingFor(event.ViewId);
        if (NetworkIdentity* identity = _views->Find(event.ViewId)) {
            Dispatch(*identity, event.Method, event.Args, event.Sender);
            return;
        }
    }
    // A full queue refuses the newcomer and keeps the calls already waiting.
    if (_pending.size() >= MaxPendingRpcs) {
        Log::Error(
            "Dropped remote call \"{}\" for view id {}: {} calls already wait for objects "
            "that do not exist",
            event.Method, event.ViewId, MaxPendingRpcs);
        return;
    }
    _pending.push_back({event, _app->GetTimeState().UnscaledNow});
}

// Takes one call at a time and rescans from the front after each. With calls queued for views 7,
// 9, 7, flushing 7 runs the first and the third in that order and leaves the one for 9.
void RpcRouter::FlushPendingFor(int viewId) {
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->Event.ViewId != viewId) {
            ++it;
            continue;
        }
        // The call leaves the queue before it runs, so a receiver that triggers another flush of
        // this view cannot run it twice.
        protocol::RpcEvent event = std::move(it->Event);
        it = _pending.erase(it);
        NetworkIdentity* identity = _views->Find(viewId);
        if (identity == nullptr) {
            return;
        }
        Dispatch(*identity, event.Method, event.Args, event.Sender);
        it = _pending.begin();  // receivers may have changed the queue
    }
}

// The first pass only collects ids, because dispatching there could change _pending under the
// iterator. An id may be collected several times; the first flush empties its calls and the later
// ones find nothing. Age counts only for calls whose object is still absent, and one that has
// waited exactly PendingRpcSeconds stays.
void RpcRouter::RetryPending() {
    double now = _app->GetTimeState().UnscaledNow;
    std::vector<int> ready;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (_views->Find(it->Event.ViewId) != nullptr) {
            ready.push_back(it->Event.ViewId);
            ++it;
        } else if (now - it->Since > PendingRpcSeconds) {
            Log::Error(
                "Dropped remote call \"{}\" for view id {}: no such object appeared "
                "within {} s",
                it->Event.Method, it->Event.ViewId, PendingRpcSeconds);
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (int viewId : ready) {
        FlushPendingFor(viewId);
    }
}

bool RpcRouter::Allows(From from, bool fromMaster, bool fromOwner) {
    switch (from) {
        case From::Anyone:
            return true;
        case From::Master:
            return fromMaster;
        case From::Owner:
            return fromOwner;
        case From::MasterOrOwner:
            return fromMaster || fromOwner;
        case From::Nobody:
            break;
    }
    return false;
}

// Master and owner are looked up at dispatch, so a kept call is judged by who holds those roles
// when it runs, not when it arrived. Both answers are fixed before the loop and hold for every
// component, even if a receiver changes the roles.
void RpcRouter::Dispatch(NetworkIdentity& identity, const std::string& method,
                         const ValueArray& args, int sender) {
    Handle self = identity.GetHandle();
    GameObject& object = identity.GetGameObject();
    const int viewId = identity.ViewId();
    const NetworkRoom* room = _mirror->Room();
    const bool fromMaster = room != nullptr && room->MasterClientId() == sender;
    // Scene objects belong to the room, for which the master client acts.
    const bool fromOwner = identity.IsSceneObject() ? fromMaster : identity.OwnerActor() == sender;
    bool found = false;
    bool refused = false;
    // Receivers may add or remove components: walk a snapshot of handles.
    std::vector<Handle> components;
    for (const auto& component : object.Components()) {
        components.push_back(component->GetHandle());
    }
    for (Handle handle : components) {
        // Resolved anew on each turn: a component that an earlier receiver destroyed gives null
        // and is skipped.
        Component* component = HandleTable<Component>::Global().Get(handle);
        if (component == nullptr) {
            continue;
        }
        const Operations::Receiver* receiver = Operations::Of(*component).FindRpc(method, args);
        if (receiver == nullptr) {
            continue;
        }
        // Set before the authority check, so a refused call is not also reported as having no
        // receiver.
        found = true;
        if (!Allows(receiver->Authority, fromMaster, fromOwner)) {
            if (!refused) {
                Log::Error(
                    "Refused remote call \"{}\" on \"{}\" (view id {}) from actor {}: only {} "
                    "may call it",
                    method, object.Name(), viewId, sender, Describe(receiver->Authority));
            }
            refused = true;
            // A refusal covers this component alone; another one that binds the method with a
            // wider authority still runs.
            continue;
        }
        receiver->Invoke(*component, args, RpcInfo{sender});
    }
    if (!found && HandleTable<Component>::Global().Get(self) != nullptr) {
        Log::Error(
            "Remote call \"{}\" {} on \"{}\" (view id {}) has no receiver for these "
            "argument types; bind one with ops.Rpc(\"{}\", ...) in a component of that "
            "object, or fix the caller's arguments",
            method, DescribeTypes(args), object.Name(), viewId, method);
    }
}
