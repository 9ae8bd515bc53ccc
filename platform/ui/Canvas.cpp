/*
 * Relates canvas units to screen points and builds the object list used for drawing and hit tests.
 * ScaleFactor looks at the screen's height alone, and Size divides the whole screen by that
 * factor. DrawOrder gathers the root canvases, sorts them and walks each one's tree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

namespace {

constexpr Vector2 defaultReference{1920.0f, 1080.0f};

bool Usable(Vector2 resolution) {
    return resolution.x > 0.0f && resolution.y > 0.0f;
}

void AddDepthFirst(GameObject& object, std::vector<GameObject*>& out) {
    // Returning here skips the whole subtree, so children of an inactive or destroyed object are
    // left out too.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        AddDepthFirst(child->GetGameObject(), out);
    }
}

}  // namespace

void Canvas::SetReferenceResolution(Vector2 resolution) {
    if (!Usable(resolution)) {
        Log::Error("Canvas \"{}\": reference resolution {} x {} refused; give positive sizes",
                   GetGameObject().Name(), resolution.x, resolution.y);
        return;
    }
    _referenceResolution = resolution;
}

float Canvas::ScaleFactor() const {
    // The fallback keeps a zero reference height out of the division when Awake has not yet
    // corrected the field.
    Vector2 reference = Usable(_referenceResolution) ? _referenceResolution : defaultReference;
    return Screen::Of(GetApp()).Size().y / reference.y;
}

Vector2 Canvas::Size() const {
    // With a 1920 x 1080 reference, a 1600 x 720 screen has scale 2/3 and so a size of 2400 x 1080
    // units.
    return Screen::Of(GetApp()).Size() / ScaleFactor();
}

std::vector<GameObject*> Canvas::DrawOrder(const Scene& scene) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        Transform* parent = canvas->GetTransform().Parent();
        // The search starts at the parent so that a canvas does not find itself. A nested canvas
        // is not a root: the walk from its root reaches its objects, and its own sorting order
        // plays no part.
        if (parent == nullptr ||
            parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr) {
            roots.push_back(canvas);
        }
    }
    // The sort must be stable, or canvases of equal order could swap places.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    std::vector<GameObject*> order;
    for (Canvas* canvas : roots) {
        AddDepthFirst(canvas->GetGameObject(), order);
    }
    return order;
}

void Canvas::Awake() {
    // A value loaded through Fields has not passed the check in SetReferenceResolution, so it is
    // checked here.
    if (!Usable(_referenceResolution)) {
        Log::Error("Canvas \"{}\": _referenceResolution {} x {} is not positive; using 1920 x 1080",
                   GetGameObject().Name(), _referenceResolution.x, _referenceResolution.y);
        _referenceResolution = defaultReference;
    }
}

void Canvas::Fields(FieldVisitor& fields) {
    fields("_referenceResolution", _referenceResolution);
    fields("_sortingOrder", _sortingOrder);
}
