#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

class GameObject;

// Base of the spawners of obstacles and pickups (a scene component with a network identity).
// A spawner creates objects from its templates when asked (`Spawn`, by a spawn caller on the
// master client); the base spawns nothing. Network-instantiated objects are the default; a
// scene that sets `_callSpawnOnOtherClients` gets plain local copies on every client instead.
class ObjectsSpawner : public Component {
public:
    void Awake() override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Creates this call's objects and returns the last one, or nullptr.
    virtual GameObject* Spawn();
    // The name of one of the templates, drawn at random; "" when there is none.
    std::string GetObjectName() const;
    // Creates template `name`: network-instantiated on the master (a child of `_parent` there
    // only), or with `_callSpawnOnOtherClients` as a local copy here and on every other client;
    // a client other than the master makes a local copy. Nullptr when the template fails.
    GameObject* CreateObject(const std::string& name, Vector3 position, Quaternion rotation);
    // Instantiates template `name` here only, as a child of `_parent` when that is set.
    GameObject* CreateObjectLocal(const std::string& name, Vector3 position, Quaternion rotation);

protected:
    // Set-up work of a subclass, once when the component is created.
    virtual void Prepare();
    // Network-instantiates template `name` through the scene's SessionController; nullptr
    // (logged) without one or when the template fails.
    GameObject* NetworkCreate(const std::string& name, Vector3 position, Quaternion rotation);

    std::vector<TemplateRef> objectNames;
    int _objectsCountToSpawnAtOnce = 1;
    bool _callSpawnOnOtherClients = false;
    Ref<Transform> _parent;

private:
    // Receiver of "CreateObjectLocal" from the master client.
    void CreateObjectLocalRPC(std::string name, Vector3 position, Quaternion rotation);
};
