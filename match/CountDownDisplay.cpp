#include "match/CountDownDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

void CountDownDisplay::Fields(FieldVisitor& fields) {
    fields("_duration", _duration);
    fields("_hideAfter", _hideAfter);
    fields("_spots", _spots);
    fields("_number", _number);
}

namespace {

// What of a hero a player looks for, around its feet in world units: the body, the name tag
// and the local hero's pointer above it.
constexpr float HeroHalfWidth = 0.8f;
constexpr float HeroBelow = 0.3f;
constexpr float HeroAbove = 2.8f;

bool Overlap(const UiBox& a, const UiBox& b) {
    return a.Min.x < b.Min.x + b.Size.x && b.Min.x < a.Min.x + a.Size.x &&
           a.Min.y < b.Min.y + b.Size.y && b.Min.y < a.Min.y + a.Size.y;
}

}  // namespace

void CountDownDisplay::Place() {
    auto* rect = GetComponent<UiRect>();
    const Camera* camera = Camera::MainIn(GetScene());
    if (rect == nullptr || camera == nullptr || _spots.empty()) {
        return;
    }
    std::vector<UiBox> heroes;
    for (GameObject* hero : GetScene().FindGameObjectsWithTag("Player")) {
        const Vector3 feet = hero->GetTransform().Position();
        const Vector2 a = camera->WorldToScreen({feet.x - HeroHalfWidth, feet.y - HeroBelow, 0});
        const Vector2 b = camera->WorldToScreen({feet.x + HeroHalfWidth, feet.y + HeroAbove, 0});
        const Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
        heroes.push_back({min, Vector2{std::max(a.x, b.x), std::max(a.y, b.y)} - min});
    }
    for (const Vector2 spot : _spots) {
        rect->SetPosition(spot);
        const UiBox dial = rect->ScreenBox();
        if (std::none_of(heroes.begin(), heroes.end(),
                         [&](const UiBox& hero) { return Overlap(dial, hero); })) {
            return;
        }
    }
    rect->SetPosition(_spots.front());
}

void CountDownDisplay::OnEnable() {
    _elapsed = 0.0f;
    Place();
    if (auto* image = GetComponent<Image>()) {
        image->SetFillAmount(0.0f);
    }
}

void CountDownDisplay::Update() {
    _elapsed += Time::DeltaTime();
    if (auto* image = GetComponent<Image>()) {
        image->SetFillAmount(Progress());
    }
    if (Text* number = _number.Get()) {
        const float left = _duration - _elapsed;
        number->SetText(left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) : "GO!");
    }
    if (_hideAfter > 0.0f && _elapsed >= _duration + _hideAfter) {
        GetGameObject().SetActive(false);
    }
}

float CountDownDisplay::Progress() const {
    return _duration > 0.0f ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
}
