#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A visible UI element (image or text) on an object with a UiRect. When it is a raycast target
// and enabled, pointer events stop at it (and bubble up from it) instead of reaching what lies
// below.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    void Fields(FieldVisitor& fields) override;

private:
    Color _color;
    bool _raycastTarget = true;
};
