#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// A tank that fires shells from the start of the round until its scene ends: on the master
// client, 2 seconds after play starts and then every 2 seconds (of simulated time, counted by
// physics steps), it network-instantiates the shell template at the start point and throws it
// right and up. What a shell does to heroes
// comes from its template. Needs a network identity of its own.
class TankController : public Component {
public:
    // Seconds from the start of play to the first shot, and between shots.
    static constexpr float ShootInterval = 2.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Master client: one shot (the animation on every client, then the shell).
    void ShootMaster();
    // Receiver of "AnimateShootAll": the shot's animation; nothing shows it yet.
    void AnimateShootAll();

private:
    void StartShooting();

    std::string _shellPrefabName;
    Ref<Transform> _shellStartPosition;
    int _subscription = 0;
    // Master client, from the start of play: shooting, and the seconds to the next shot.
    bool _shooting = false;
    float _shotTimeLeft = ShootInterval;
};
