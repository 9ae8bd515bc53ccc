/*
 * While the round is active, the master counts down in fixed steps, spawns at zero and reloads the
 * countdown from an interval that shrinks with every step. Stopping only pauses this: the time
 * left and the shortened interval carry over to the next start.
 */
#include "minigames/SpawnCallerByTime.h"

#include <algorithm>

#include "minigames/ObjectsSpawner.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"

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

void SpawnCallerByTime::FixedUpdate() {
    if (!_isGameActive || !Network::IsMasterClient()) {
        return;
    }
    const float dt = Time::FixedDeltaTime();
    _spawnTimeLeft -= dt;
    // At the default values the interval falls from 1 s to 0.9 s after ten seconds of play; the
    // countdown already running keeps its length.
    SpawnTimeDefault = std::max(SpawnTimeDefault - SpawnTimeAccelerationPerSec * dt, SpawnTimeMin);
    if (_spawnTimeLeft <= 0.0f) {
        if (auto* spawner = GetScene().FindObjectOfType<ObjectsSpawner>()) {
            spawner->Spawn();
        }
        _spawnTimeLeft = SpawnTimeDefault;
    }
}

void SpawnCallerByTime::Fields(FieldVisitor& fields) {
    fields("SpawnTimeDefault", SpawnTimeDefault);
    fields("SpawnTimeAccelerationPerSec", SpawnTimeAccelerationPerSec);
    fields("SpawnTimeMin", SpawnTimeMin);
}
