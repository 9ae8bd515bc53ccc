/*
 * Sets a pipe pair's opening once, at Start, from the x at which the pair then stands; later
 * movement does not change it.
 */
#include "minigames/PipePair.h"

#include <algorithm>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

void PipePair::Start() {
    Transform* top = _top.Get();
    Transform* bottom = _bottom.Get();
    if (top == nullptr || bottom == nullptr) {
        Log::Error("PipePair on \"{}\": set both \"_top\" and \"_bottom\" to the pair's pipes",
                   GetGameObject().Name());
        return;
    }
    const float half = GapAt(GetTransform().Position().x) * 0.5f;
    const Vector3 t = top->LocalPosition();
    const Vector3 b = bottom->LocalPosition();
    top->SetLocalPosition({t.x, half, t.z});
    bottom->SetLocalPosition({b.x, -half, b.z});
}

float PipePair::GapAt(float x) const {
    // With a gap of 3, a minimum of 2 and 0.1 lost per unit, x = 5 gives 2.5 and x = 20 gives 1,
    // which is raised to 2. Left of 0 the gap stays at 3.
    const float narrowed = _gap - _narrowingPerUnit * std::max(0.0f, x);
    // std::clamp needs a low bound no greater than the high one, hence the min for a `_minGap`
    // above `_gap`.
    return std::clamp(narrowed, std::min(_minGap, _gap), _gap);
}

void PipePair::Fields(FieldVisitor& fields) {
    fields("_top", _top);
    fields("_bottom", _bottom);
    fields("_gap", _gap);
    fields("_minGap", _minGap);
    fields("_narrowingPerUnit", _narrowingPerUnit);
}
