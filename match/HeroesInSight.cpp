#include "match/HeroesInSight.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Round the hero's drawn body, in world units: room below the feet for its ring, at least a
// name tag's width, and above the body the name tag and the local hero's pointer.
constexpr float MinHalfWidth = 0.8f;
constexpr float Below = 0.3f;
constexpr float AboveBody = 1.8f;

// Grows [min, max] to hold the drawn sprites of `object` and of its active children. The hero's
// own body stands on its origin; any other sprite is centred on it.
void AddDrawn(const GameObject& object, bool hero, Vector2& min, Vector2& max) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const auto* sprite = object.GetComponent<SpriteRenderer>();
        sprite != nullptr && sprite->Enabled()) {
        const Transform& transform = object.GetTransform();
        const Vector3 scale = transform.LossyScale();
        Vector2 half{std::abs(sprite->Size().x * scale.x) * 0.5f,
                     std::abs(sprite->Size().y * scale.y) * 0.5f};
        if (transform.Rotation() != 0.0f) {
            half = Vector2{1.0f, 1.0f} * half.Magnitude();  // whatever the turn
        }
        Vector2 centre = transform.Position().XY();
        if (hero && sprite->Shape() == SpriteShape::Capsule) {
            centre.y += half.y;
        }
        min = {std::min(min.x, centre.x - half.x), std::min(min.y, centre.y - half.y)};
        max = {std::max(max.x, centre.x + half.x), std::max(max.y, centre.y + half.y)};
    }
    for (const Transform* child : object.GetTransform().Children()) {
        AddDrawn(child->GetGameObject(), false, min, max);
    }
}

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
        const Vector2 feet = hero.GetTransform().Position().XY();
        Vector2 min{feet.x - MinHalfWidth, feet.y - Below};
        Vector2 max{feet.x + MinHalfWidth, feet.y};
        AddDrawn(hero, true, min, max);
        max.y += AboveBody;
        const Vector2 a = toScreen(min);
        const Vector2 b = toScreen(max);
        const Vector2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
        boxes.push_back({low, Vector2{std::max(a.x, b.x), std::max(a.y, b.y)} - low});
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
