#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Transform;

// A pair of pipes around a gap that narrows along the course: on the object at the gap's
// centre, it moves the top pipe's lower edge to half the gap above the centre and the bottom
// pipe's upper edge to half the gap below it. The gap is `_gap` at x = 0 and loses
// `_narrowingPerUnit` for each unit of x further right, down to `_minGap`. Where the pair
// stands decides its gap, so every client's copy of a pair has the same one. Each pipe object's
// origin is its edge at the gap.
class PipePair : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& fields) override;

    // The gap of a pair whose centre is at `x`.
    float GapAt(float x) const;

private:
    Ref<Transform> _top;
    Ref<Transform> _bottom;
    float _gap = 3.0f;
    float _minGap = 2.0f;
    float _narrowingPerUnit = 0.0f;
};
