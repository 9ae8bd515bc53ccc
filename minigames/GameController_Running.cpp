/*
 * Counts down to the next spawn in fixed physics steps and then calls the virtual pair Spawn and
 * ResetSpawnTime, which derived controllers fill in. Preparation looks up the scene mover that
 * they place spawns by.
 */
#include "minigames/GameController_Running.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "scenery/SceneMover.h"

void GameController_Running::Fields(FieldVisitor& fields) {
    GameController::Fields(fields);
    fields("Direction", Direction);
}

void GameController_Running::PrepareMaster() {
    GameController::PrepareMaster();
    // Other clients leave `_sceneTransform` null, so code that reads it belongs on the master.
    if (!Network::IsMasterClient()) {
        return;
    }
    if (auto* mover = GetScene().FindObjectOfType<SceneMover>()) {
        _sceneTransform = &mover->GetTransform();
    } else {
        Log::Error(
            "GameController_Running on \"{}\": the scene has no SceneMover; add one, the "
            "spawns are placed ahead of it",
            GetGameObject().Name());
    }
}

void GameController_Running::FixedUpdateLogicMaster() {
    UpdateLevel(Time::FixedDeltaTime());
}

void GameController_Running::UpdateLogicAll() {}

void GameController_Running::UpdateLevel(float dt) {
    _spawnTimeLeft -= dt;
    if (_spawnTimeLeft <= 0.0f) {
        Spawn();
        // Without a new countdown here the time would stay at or below zero and Spawn would run on
        // every step.
        ResetSpawnTime();
    }
}

void GameController_Running::ResetSpawnTime() {
    _spawnTimeLeft = SpawnTimeDefault;
}

void GameController_Running::Spawn() {}
