/*
 * Maps view ids to component handles and resolves a handle again at each lookup, so no raw pointer
 * is kept. Scene objects come in through Register, which checks for clashes; instances come in
 * through Add, which does not. The id alone tells the two kinds apart when DropInstances clears
 * one and leaves the other.
 */
#include "platform/net/client/ViewRegistry.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/NetworkIdentity.h"

void ViewRegistry::Register(NetworkIdentity& identity) {
    int id = identity.ViewId();
    // Find gives nullptr for an entry whose object is gone, so such an entry is overwritten below
    // and is no clash.
    NetworkIdentity* existing = Find(id);
    if (existing == &identity) {
        return;
    }
    if (existing != nullptr) {
        Log::Error(
            "Two objects, \"{}\" and \"{}\", use view id {}; give each scene object its own "
            "_viewId (1..999)",
            existing->GetGameObject().Name(), identity.GetGameObject().Name(), id);
        return;
    }
    // With 1000 ids per actor, 0 and 1000 are both turned away here, while 999 still passes.
    if (identity.IsSceneObject() && (id < 1 || id >= ViewIdsPerActor)) {
        Log::Error("\"{}\" has _viewId {}; scene objects use 1..999",
                   identity.GetGameObject().Name(), id);
        return;
    }
    _identities[id] = identity.GetHandle();
}

// Replaces whatever the id maps to, which is how a reservation turns into a real entry.
void ViewRegistry::Add(int viewId, NetworkIdentity& identity) {
    _identities[viewId] = identity.GetHandle();
}

void ViewRegistry::Unregister(NetworkIdentity& identity) {
    auto it = _identities.find(identity.ViewId());
    // The handle must match: an identity that lost a clash in Register shares the winner's id and
    // must not erase the winner's entry.
    if (it != _identities.end() && it->second == identity.GetHandle()) {
        _identities.erase(it);
    }
}

NetworkIdentity* ViewRegistry::Find(int viewId) const {
    auto it = _identities.find(viewId);
    if (it == _identities.end()) {
        return nullptr;
    }
    return dynamic_cast<NetworkIdentity*>(HandleTable<Component>::Global().Get(it->second));
}

void ViewRegistry::RegisterSceneObjects(Scene& scene) {
    for (const auto& object : scene.Objects()) {
        for (NetworkIdentity* identity : object->GetComponents<NetworkIdentity>()) {
            // An id of 0 is skipped quietly here; Register would log it as out of range.
            if (identity->ViewId() != 0 && identity->IsSceneObject()) {
                Register(*identity);
            }
        }
    }
}

void ViewRegistry::DropInstances() {
    for (auto it = _identities.begin(); it != _identities.end();) {
        if (it->first >= ViewIdsPerActor) {
            if (NetworkIdentity* identity = Find(it->first)) {
                identity->GetGameObject().Destroy();
            }
            // The entry goes even if Find gave nothing, so reservations are dropped too.
            it = _identities.erase(it);
        } else {
            ++it;
        }
    }
}
