/*
 * Runs the dial from one clock: OnEnable resets `_elapsed` and chooses the position, and each
 * Update adds the frame time and derives the fill, the label and the hiding from it.
 */
#include "match/CountDownDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "match/HeroesInSight.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

void CountDownDisplay::Fields(FieldVisitor& fields) {
    fields("_duration", _duration);
    fields("_hideAfter", _hideAfter);
    fields("_spots", _spots);
    fields("_number", _number);
}

void CountDownDisplay::Place() {
    auto* rect = GetComponent<UiRect>();
    if (rect == nullptr || _spots.empty()) {
        return;
    }
    if (!HeroesInSight::MoveToFreeSpot(*rect, _spots, HeroesInSight::Boxes(GetScene()))) {
        rect->SetPosition(_spots.front());
    }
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
        // Rounding up keeps a second on the label until it has fully passed: 2.85 seconds left
        // show "3", 2.0 show "2" and 0.4 show "1".
        number->SetText(left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) : "GO!");
    }
    if (_hideAfter > 0.0f && _elapsed >= _duration + _hideAfter) {
        GetGameObject().SetActive(false);
    }
}

float CountDownDisplay::Progress() const {
    // A duration of zero or less counts as full, which also avoids the division.
    return _duration > 0.0f ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
}
