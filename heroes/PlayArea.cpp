#include "heroes/PlayArea.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "scenery/SyncWithPlayer.h"

std::optional<PlayArea> PlayArea::Of(const Scene& scene) {
    const Camera* camera = Camera::MainIn(scene);
    if (camera == nullptr) {
        return std::nullopt;
    }
    const Vector2 half = camera->HalfExtents();
    const Vector3 centre = camera->GetTransform().Position();
    float minX = centre.x;
    float maxX = centre.x;
    float minY = centre.y;
    // A camera that follows the local hero stands where that client's hero is; the range it
    // may take is the same everywhere.
    if (const auto* follower = camera->GetComponent<SyncWithPlayer>()) {
        minX = follower->AreaLimit().minX;
        maxX = follower->AreaLimit().maxX;
        minY = follower->AreaLimit().minY;
    }
    return PlayArea{minX - half.x - Margin, maxX + half.x + Margin, minY - half.y - Margin};
}

bool PlayArea::Contains(Vector2 point) const {
    return point.x >= Left && point.x <= Right && point.y >= Bottom;
}
