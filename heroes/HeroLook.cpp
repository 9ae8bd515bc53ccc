/*
 * Refreshes a hero's marks and body shape every frame from state that others own: the seat, the
 * room, the round and the body's vertical speed. Marks are derived again only when their sources
 * change, while the shape follows the speed and a short landing timer.
 */
#include "heroes/HeroLook.h"

#include <algorithm>
#include <cmath>

#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayerIdentificator.h"
#include "match/SeatColors.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// A jump stretches the body up to this much taller (and as much narrower).
constexpr float MaxStretch = 0.14f;
// Rising or falling faster than this (units per second) stretches fully.
constexpr float StretchSpeed = 8.0f;
// A landing from this falling speed or faster squashes the body for LandingSeconds.
constexpr float LandingSpeed = 1.5f;
constexpr float LandingSeconds = 0.14f;
constexpr float LandingSquash = 0.18f;

}  // namespace

void HeroLook::Start() {
    _sprite = GetComponent<SpriteRenderer>();
    _seat = GetComponent<OnlinePlayerIdentificator>();
    _body = GetComponent<Rigidbody2D>();
    _round = GetScene().FindObjectOfType<GameController>();
}

void HeroLook::Update() {
    if (_sprite == nullptr) {
        return;
    }
    UpdateMarks();
    UpdateSquash();
}

void HeroLook::UpdateMarks() {
    // Seat 0 means the hero has no seat yet, so no ring is shown.
    const int seat = _seat != nullptr ? _seat->ID() : 0;
    if (seat == 0) {
        _sprite->SetRing(Color::Clear());
        return;
    }
    const MarkSource source{seat, NetworkRoom::StateVersion(), Network::CurrentRoom(),
                            Network::LocalPlayer()};
    if (source != _markSource) {
        _markSource = source;
        _ring = SeatColors::Mark(seat);
        const NetworkPlayer* local = source.Local;
        _mine = local != nullptr && GameServerSystem::GetNetworkPlayerByID(seat) == local;
    }
    _sprite->SetRing(_ring);
    _sprite->SetBright(_mine);
    // Latched: once the round has been active, the pointer stays hidden even after play stops.
    _roundStarted = _roundStarted || (_round != nullptr && _round->IsGameActive());
    _sprite->SetPointer(_mine && !_roundStarted ? YouCaption : "");
}

void HeroLook::UpdateSquash() {
    // Without gravity vertical speed is ordinary movement, not a jump, so the shape stays neutral.
    if (_body == nullptr || _body->GravityScale() <= 0.0f) {
        _sprite->SetSquash({1.0f, 1.0f});
        return;
    }
    const float vy = _body->Velocity().y;
    // A landing is a fast fall in the last frame that has nearly stopped in this one, such as -6
    // followed by 0.
    if (_lastVerticalSpeed <= -LandingSpeed && vy > -0.5f) {
        _landing = LandingSeconds;
    }
    _lastVerticalSpeed = vy;
    if (_landing > 0.0f) {
        _landing = std::max(0.0f, _landing - Time::DeltaTime());
        // The sine starts at 0, peaks halfway at 0.07 seconds left and returns to 0, so the squash
        // eases in and out. At the peak the scale is (1.18, 0.82).
        const float k = LandingSquash * std::sin(_landing / LandingSeconds * 3.14159265f);
        _sprite->SetSquash({1.0f + k, 1.0f - k});
        return;
    }
    // At a speed of 4, k is 0.14 x 0.5 = 0.07, giving a scale of (0.958, 1.07).
    const float k = MaxStretch * std::min(1.0f, std::abs(vy) / StretchSpeed);
    _sprite->SetSquash({1.0f - k * 0.6f, 1.0f + k});
}
