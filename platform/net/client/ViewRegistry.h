#pragma once

#include <map>

#include "platform/engine/Handle.h"

class NetworkIdentity;
class Scene;

// The live network identities of one client by view id: the scene's objects (1..999) and the
// network-instantiated ones (actor * ViewIdsPerActor + 1..999). It holds handles, so an entry
// whose object is gone finds nothing.
class ViewRegistry {
public:
    // View ids of scene objects are 1..999; an actor's instances use actor * 1000 + 1..999.
    static constexpr int ViewIdsPerActor = 1000;

    // Registers a scene object's identity under its view id (idempotent; a clash or a view id
    // outside 1..999 is logged and ignored).
    void Register(NetworkIdentity& identity);
    // Registers an instance's identity under the view id it was given.
    void Add(int viewId, NetworkIdentity& identity);
    // Holds `viewId` for an instance being made, so that no other takes it.
    void Reserve(int viewId) { _identities[viewId] = {}; }
    // Forgets `viewId`, whatever holds it.
    void Forget(int viewId) { _identities.erase(viewId); }
    void Unregister(NetworkIdentity& identity);
    // Whether `viewId` is taken (also by a reservation).
    bool Taken(int viewId) const { return _identities.contains(viewId); }
    // The live identity with that view id, or nullptr.
    NetworkIdentity* Find(int viewId) const;
    // Registers every scene object's identity of `scene`, also those of inactive parts that
    // have not awoken.
    void RegisterSceneObjects(Scene& scene);
    // Destroys every network-instantiated object and forgets its view ids.
    void DropInstances();

private:
    std::map<int, Handle> _identities;  // view id -> NetworkIdentity component
};
