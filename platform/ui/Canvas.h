#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

// The root of a user interface. Its children are laid out (UiRect) in canvas units on a
// reference resolution that is scaled to the screen's height: on a 1920 x 1080 reference a
// 1280 x 720 screen shows the canvas at scale 2/3, and a wider screen shows more canvas width.
// Canvas units, like screen points, start at the top-left corner with y pointing down.
class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    // Sets the reference; one that is not positive in both axes is refused.
    void SetReferenceResolution(Vector2 resolution);
    // Higher orders draw on top; equal orders draw in creation order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen points per canvas unit.
    float ScaleFactor() const;
    // The whole canvas in canvas units.
    Vector2 Size() const;

    // The active objects of every enabled root canvas of `scene`, back to front: canvases by
    // sorting order, then each canvas depth first, a parent before its children and earlier
    // siblings before later ones. Drawing and hit tests share this order.
    static std::vector<GameObject*> DrawOrder(const Scene& scene);

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

private:
    Vector2 _referenceResolution{1920.0f, 1080.0f};
    int _sortingOrder = 0;
};
