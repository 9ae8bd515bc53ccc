#include "match/CountDownDisplay.h"

#include <algorithm>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

void CountDownDisplay::Fields(FieldVisitor& fields) {
    fields("_duration", _duration);
}

void CountDownDisplay::OnEnable() {
    _elapsed = 0.0f;
    if (auto* image = GetComponent<Image>()) {
        image->SetFillAmount(0.0f);
    }
}

void CountDownDisplay::Update() {
    _elapsed += Time::DeltaTime();
    if (auto* image = GetComponent<Image>()) {
        image->SetFillAmount(Progress());
    }
}

float CountDownDisplay::Progress() const {
    return _duration > 0.0f ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
}
