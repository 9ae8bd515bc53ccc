/*
 * Ties a game object to the app's NetworkClient through a view id and an owner actor number. A
 * nonzero id is registered on Awake and withdrawn on destruction. Outgoing calls pass through
 * SendRpc to the client, while Dispatch hands a call to the matching receivers on the object's
 * components. The client is looked up afresh on each use and may be absent, so every path checks
 * for null.
 */
#include "platform/net/NetworkIdentity.h"

#include "platform/engine/App.h"
#include "platform/engine/Contract.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/net/NetworkClient.h"

namespace {

// "(int32, string)": the argument types of a call, for error lines.
std::string DescribeTypes(const ValueArray& args) {
    // Indexed by the numeric value of Type(), so the order must match that enum and a new type
    // needs an entry here: 4 gives "int32", 8 gives "string".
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

}  // namespace

void NetworkIdentity::Awake() {
    if (_viewId == 0) {
        return;  // an instance: its client assigns the view id
    }
    if (NetworkClient* client = Client()) {
        client->Register(*this);
    }
}

// Unregisters whatever the view id is, because an instance that skipped registration in Awake may
// have been given an id since.
void NetworkIdentity::OnDestroy() {
    if (NetworkClient* client = Client()) {
        client->Unregister(*this);
    }
}

void NetworkIdentity::Fields(FieldVisitor& fields) {
    fields("_viewId", _viewId);
}

void NetworkIdentity::SetSceneViewId(int viewId) {
    NetworkClient* client = Client();
    // Must run before _viewId changes, while the object still carries the id it was registered
    // under. Going from 5 to 0 only unregisters; from 0 to 7 only registers.
    if (client != nullptr && _viewId != 0) {
        client->Unregister(*this);
    }
    _viewId = viewId;
    _ownerActor = 0;
    if (client != nullptr && _viewId != 0) {
        client->Register(*this);
    }
}

NetworkPlayer* NetworkIdentity::Owner() const {
    NetworkClient* client = Client();
    if (client == nullptr || client->CurrentRoom() == nullptr) {
        return nullptr;
    }
    return client->CurrentRoom()->GetPlayer(_ownerActor);
}

bool NetworkIdentity::IsMine() const {
    NetworkClient* client = Client();
    if (client == nullptr) {
        return false;
    }
    // Scene objects have no owning player to compare, so control follows whichever client is
    // master.
    if (IsSceneObject()) {
        return client->IsMasterClient();
    }
    return client->InRoom() && _ownerActor == client->LocalActor();
}

void NetworkIdentity::SendRpc(const std::string& method, RpcTarget target, int targetActor,
                              ValueArray args) {
    NetworkClient* client = Client();
    if (client == nullptr) {
        Contract::Broken(
            "RPC \"{}\" on \"{}\": this app has no network client; install one with "
            "NetworkClient::Install",
            method, GetGameObject().Name());
        return;
    }
    client->SendRpc(*this, method, std::move(args), target, targetActor);
}

bool NetworkIdentity::Dispatch(const std::string& method, const ValueArray& args,
                               const RpcInfo& info) {
    Handle self = GetHandle();
    GameObject& object = GetGameObject();
    bool found = false;
    // Receivers may add or remove components: walk a snapshot of handles.
    std::vector<Handle> components;
    for (const auto& component : object.Components()) {
        components.push_back(component->GetHandle());
    }
    for (Handle handle : components) {
        // Looked up again just before use: a component removed by an earlier receiver yields null
        // and is skipped, and one added meanwhile is not in the snapshot, so it misses this call.
        Component* component = HandleTable<Component>::Global().Get(handle);
        if (component == nullptr) {
            continue;
        }
        if (const Operations::Receiver* receiver =
                Operations::Of(*component).FindRpc(method, args)) {
            // No break follows, so several components can each receive the same call.
            found = true;
            receiver->Invoke(*component, args, info);
        }
    }
    if (!found && HandleTable<Component>::Global().Get(self) != nullptr) {
        Log::Error(
            "Remote call \"{}\" {} on \"{}\" (view id {}) has no receiver for these "
            "argument types; bind one with ops.Rpc(\"{}\", ...) in a component of that "
            "object, or fix the caller's arguments",
            method, DescribeTypes(args), object.Name(), _viewId, method);
    }
    return found;
}

int NetworkIdentity::PlayerActor(const NetworkPlayer& player) {
    return player.ActorNumber();
}

NetworkClient* NetworkIdentity::Client() const {
    return GetApp().Find<NetworkClient>();
}
