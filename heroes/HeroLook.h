#pragma once

#include "platform/engine/Component.h"

class GameController;
class OnlinePlayerIdentificator;
class Rigidbody2D;
class SpriteRenderer;

// How a hero shows who it is and how it moves, on every client, without touching play: the
// ring of its seat's colour (its team's in a team game), a brighter ring and a "You" pointer
// until the round starts on the local player's own hero, a stretch while it jumps and a
// squash when it lands. It writes only the marks of the hero's sprite renderer.
class HeroLook : public Component {
public:
    // The caption of the local player's pointer.
    static constexpr const char* YouCaption = "You";

    void Start() override;
    void Update() override;

private:
    void UpdateMarks();
    void UpdateSquash();

    SpriteRenderer* _sprite = nullptr;
    OnlinePlayerIdentificator* _seat = nullptr;
    Rigidbody2D* _body = nullptr;
    GameController* _round = nullptr;
    bool _roundStarted = false;
    float _lastVerticalSpeed = 0.0f;
    float _landing = 0.0f;  // seconds of landing squash left
};
