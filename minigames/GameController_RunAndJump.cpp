/*
 * Fills in the spawn pair that the running controller's countdown calls, Spawn first and then
 * ResetSpawnTime, which draws a new random gap.
 */
#include "minigames/GameController_RunAndJump.h"

#include <cmath>

#include "lobby/SessionController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

float GameController_RunAndJump::ObstacleX(float moverX) {
    // Halfway values go to the even integer under the default rounding mode.
    return std::nearbyint(moverX + ObstacleAhead);
}

void GameController_RunAndJump::ResetSpawnTime() {
    _spawnTimeLeft = Random::Range(MinGap, MaxGap);
}

void GameController_RunAndJump::Spawn() {
    auto* session = GetScene().FindObjectOfType<SessionController>();
    // PrepareMaster of the base class sets _sceneTransform, and it stays null in a scene without a
    // SceneMover.
    if (_sceneTransform == nullptr || session == nullptr) {
        Log::Error(
            "GameController_RunAndJump: no SceneMover or SessionController in the scene; no "
            "obstacle is spawned");
        return;
    }
    const float x = ObstacleX(_sceneTransform->Position().x);
    session->CreateObject(ObstacleTemplate, {x, ObstacleY, 0.0f}, Quaternion::Identity());
}
