#pragma once

#include <vector>

#include "minigames/ObjectsSpawner.h"

// Spawns one object per call at a point of a screen edge, turned so that its local up axis
// points into the screen: left (-12, -1.6)..(-12, 2) turned -90 degrees, right (12, -1.6)..
// (12, 2) +90, top (-7, 7)..(7, 7) 180, bottom (-7, -7)..(7, -7) 0. Objects are always
// network-instantiated, unparented.
class ObjectsSpawnerScreenSides : public ObjectsSpawner {
public:
    // One usable edge: a segment and the inward direction.
    struct Variant {
        Vector3 Start;
        Vector3 End;
        Vector3 Direction;
    };

    void Fields(FieldVisitor& fields) override;
    // Creates one object on a random usable edge; nullptr (logged) with no edge flag set.
    GameObject* Spawn() override;

private:
    GameObject* SpawnArea(Vector3 totalStartPoint, Vector3 totalEndPoint, Quaternion rotation);

    bool _left = false;
    bool _right = false;
    bool _top = false;
    bool _bottom = false;
    std::vector<Variant> _variants;
};
