/*
 * Counts down to the next spawn with frame time and shortens the interval as it goes; StartGame
 * and StopGame only switch the flag that Update checks, so a stop freezes both values and a
 * restart resumes them.
 */
#include "minigames/SpawnCallerByTime.h"

#include "minigames/ObjectsSpawner.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"

void SpawnCallerByTime::Awake() {
    if (Network::IsMasterClient()) {
        _spawnTimeLeft = SpawnTimeDefault;
    }
}

void SpawnCallerByTime::StartGame() {
    _isGameActive = true;
}

void SpawnCallerByTime::StopGame() {
    _isGameActive = false;
}

void SpawnCallerByTime::Update() {
    if (!_isGameActive || !Network::IsMasterClient()) {
        return;
    }
    const float dt = Time::DeltaTime();
    _spawnTimeLeft -= dt;
    // From 1 s at 0.01 per second, 20 s of play leave an interval of 0.8 s.
    SpawnTimeDefault -= SpawnTimeAccelerationPerSec * dt;
    if (_spawnTimeLeft <= 0.0f) {
        if (auto* spawner = GetScene().FindObjectOfType<ObjectsSpawner>()) {
            spawner->Spawn();
        }
        // Restarts from the full interval, so any overshoot below zero is dropped.
        _spawnTimeLeft = SpawnTimeDefault;
    }
}

void SpawnCallerByTime::Fields(FieldVisitor& fields) {
    fields("SpawnTimeDefault", SpawnTimeDefault);
    fields("SpawnTimeAccelerationPerSec", SpawnTimeAccelerationPerSec);
}
