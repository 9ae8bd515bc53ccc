/*
 * Spawns arrows from the master's fixed step and removes them when the base class ends the round.
 * The countdown leads to SpawnArrow, which picks a border point, derives the rotation from it and
 * creates the object through the SessionController.
 */
#include "minigames/GameController_Arrows.h"

#include <algorithm>
#include <cmath>

#include "lobby/SessionController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"

void GameController_Arrows::Update() {
    // Sampled before the base Update, which may end the round, so the clearing runs once, on the
    // change from active to inactive.
    const bool wasActive = IsGameActive();
    GameController::Update();
    if (wasActive && !IsGameActive() && Network::IsMasterClient()) {
        ClearArrows();
    }
}

void GameController_Arrows::ClearArrows() {
    for (GameObject* object : GetScene().FindGameObjectsWithTag("Bomb")) {
        // The tag alone is not enough, since only objects with the template's name are to go.
        if (object->Name() == ArrowTemplate) {
            Network::Destroy(*object);
        }
    }
}

void GameController_Arrows::FixedUpdateLogicMaster() {
    UpdateSpawnTimer(Time::FixedDeltaTime());
}

void GameController_Arrows::UpdateSpawnTimer(float dt) {
    _spawnTimeLeft -= dt;
    if (_spawnTimeLeft <= 0.0f) {
        SpawnArrow();
        _spawnTimeLeft = SpawnTimeDefault;
        // Shrinks after the restart, so the waits run 1.0, 1.0, 0.95, 0.9 and so on down to 0.5.
        SpawnTimeDefault = std::max(SpawnTimeDefault - IntervalStep, MinInterval);
    }
}

void GameController_Arrows::SpawnArrow() {
    auto* session = GetScene().FindObjectOfType<SessionController>();
    if (session == nullptr) {
        Log::Error("GameController_Arrows: the scene has no SessionController; no arrow");
        return;
    }
    const Vector3 start = RandomPosition();
    session->CreateObject(ArrowTemplate, start, GetRotationForPosition(start));
}

Vector3 GameController_Arrows::RandomPosition() {
    const float p = Random::Value();
    const float q = Random::Value();
    // p chooses between the horizontal and the vertical edges, q which of the two.
    if (p > 0.5f) {
        return {Random::Range(-HalfWidth, HalfWidth), q > 0.5f ? HalfHeight : -HalfHeight, 0.0f};
    }
    return {q > 0.5f ? -HalfWidth : HalfWidth, Random::Range(-HalfHeight, HalfHeight), 0.0f};
}

Quaternion GameController_Arrows::GetRotationForPosition(Vector3 startPosition) {
    // Signed angle from (0, -1) to (x, y): atan2 of their cross and dot products.
    const float degrees =
        std::atan2(startPosition.x, -startPosition.y) * 180.0f / 3.14159265358979f;
    // A start at (9, 0) gives 90 degrees, which turns the up axis to (-1, 0), towards the centre.
    return Quaternion::FromZ(degrees);
}
