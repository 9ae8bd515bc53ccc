/*
 * Runs a timed cycle that shows a warning object, then a strike object, then neither. Play starts
 * it, and the delayed calls named "Strike" and "Calm" carry it on, while Update only grows the
 * fill and never changes the state. Show does each state change, so the state and the visible
 * objects move together.
 */
#include "minigames/TwoStatesEffect.h"

#include <algorithm>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

// The warning fill's scale when the warning begins; it grows to 1 at the strike.
constexpr float FillStartScale = 0.15f;

}  // namespace

void TwoStatesEffect::Awake() {
    Show(State::Idle);
}

void TwoStatesEffect::Play() {
    if (_state != State::Idle) {
        return;  // the running cycle goes on to its strike
    }
    FeedbackPlayer::Play();
    _warningElapsed = 0.0f;
    Show(State::Warning);
    Invoke("Strike", _warningSeconds);
}

void TwoStatesEffect::Strike() {
    Show(State::Strike);
    Invoke("Calm", _strikeSeconds);
}

void TwoStatesEffect::Calm() {
    Show(State::Idle);
}

void TwoStatesEffect::Update() {
    if (_state != State::Warning || _warningFill.Get() == nullptr) {
        return;
    }
    _warningElapsed += Time::DeltaTime();
    // A warning length of zero or less counts as finished, which avoids the division.
    const float done =
        _warningSeconds > 0.0f ? std::min(_warningElapsed / _warningSeconds, 1.0f) : 1.0f;
    // With a one-second warning, half a second gives 0.15 + 0.85 * 0.5 = 0.575.
    const float scale = FillStartScale + (1.0f - FillStartScale) * done;
    _warningFill->SetLocalScale({scale, scale, 1.0f});
}

void TwoStatesEffect::Show(State state) {
    _state = state;
    if (GameObject* warning = _warning.Get()) {
        warning->SetActive(state == State::Warning);
    }
    if (GameObject* strike = _strike.Get()) {
        strike->SetActive(state == State::Strike);
    }
    // Resetting on each state change makes the next warning start small again.
    if (Transform* fill = _warningFill.Get()) {
        fill->SetLocalScale({FillStartScale, FillStartScale, 1.0f});
    }
}

void TwoStatesEffect::Fields(FieldVisitor& fields) {
    FeedbackPlayer::Fields(fields);
    fields("_warning", _warning);
    fields("_warningFill", _warningFill);
    fields("_strike", _strike);
    fields("_warningSeconds", _warningSeconds);
    fields("_strikeSeconds", _strikeSeconds);
}

void TwoStatesEffect::Bind(Operations& ops) {
    FeedbackPlayer::Bind(ops);
    // These names must match the strings given to Invoke.
    ops.Call("Strike", &TwoStatesEffect::Strike);
    ops.Call("Calm", &TwoStatesEffect::Calm);
}
