#include "match/HeroesInSight.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

// What of a hero a player looks for, around its feet in world units: the body, the name tag
// and the local hero's pointer above it.
constexpr float HalfWidth = 0.8f;
constexpr float Below = 0.3f;
constexpr float Above = 2.8f;

}  // namespace

std::vector<UiBox> HeroesInSight::Boxes(const Scene& scene) {
    std::vector<UiBox> boxes;
    const Camera* camera = Camera::MainIn(scene);
    if (camera == nullptr) {
        return boxes;
    }
    // The camera's view is read once for all heroes.
    const Vector2 centre = camera->GetTransform().Position().XY();
    const float size = camera->OrthographicSize();
    const Vector2 screen = Screen::Of(camera->GetApp()).Size();
    const auto toScreen = [&](Vector2 world) {
        return Camera::WorldToScreen(world, centre, size, screen);
    };
    scene.ForEachWithTag("Player", [&](const GameObject& hero) {
        const Vector3 feet = hero.GetTransform().Position();
        const Vector2 a = toScreen({feet.x - HalfWidth, feet.y - Below});
        const Vector2 b = toScreen({feet.x + HalfWidth, feet.y + Above});
        const Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
        boxes.push_back({min, Vector2{std::max(a.x, b.x), std::max(a.y, b.y)} - min});
    });
    return boxes;
}

bool HeroesInSight::Covers(const UiBox& box, const std::vector<UiBox>& heroes) {
    return std::any_of(heroes.begin(), heroes.end(), [&](const UiBox& hero) {
        return box.Min.x < hero.Min.x + hero.Size.x && hero.Min.x < box.Min.x + box.Size.x &&
               box.Min.y < hero.Min.y + hero.Size.y && hero.Min.y < box.Min.y + box.Size.y;
    });
}

bool HeroesInSight::MoveToFreeSpot(UiRect& rect, const std::vector<Vector2>& spots,
                                   const std::vector<UiBox>& heroes) {
    const Vector2 was = rect.Position();
    for (const Vector2 spot : spots) {
        rect.SetPosition(spot);
        if (!Covers(rect.ScreenBox(), heroes)) {
            return true;
        }
    }
    rect.SetPosition(was);
    return false;
}
