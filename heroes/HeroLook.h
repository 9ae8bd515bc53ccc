#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class GameController;
class NetworkPlayer;
class NetworkRoom;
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
    // What the seat's ring and the local player's marks are derived from, besides the seat:
    // they are derived again only when one of these moved.
    struct MarkSource {
        int Seat = 0;
        uint64_t Version = 0;
        const NetworkRoom* Room = nullptr;
        const NetworkPlayer* Local = nullptr;
        bool operator==(const MarkSource&) const = default;
    };

    void UpdateMarks();
    void UpdateSquash();

    SpriteRenderer* _sprite = nullptr;
    OnlinePlayerIdentificator* _seat = nullptr;
    Rigidbody2D* _body = nullptr;
    GameController* _round = nullptr;
    std::optional<MarkSource> _markSource;
    Color _ring;
    bool _mine = false;
    bool _roundStarted = false;
    float _lastVerticalSpeed = 0.0f;
    float _landing = 0.0f;  // seconds of landing squash left
};
