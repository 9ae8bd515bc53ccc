#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// A row of background parts that leapfrog each other to the right: once the camera has passed
// every part, the leftmost one moves to `_partSize` beyond the rightmost. At most one part moves
// per frame; only the x direction is handled.
class InfiniteBackground : public Component {
public:
    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

private:
    std::vector<Ref<Transform>> _parts;
    float _partSize = 0.0f;
    Ref<Transform> _cameraTransform;
};
