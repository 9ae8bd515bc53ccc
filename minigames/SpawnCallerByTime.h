#pragma once

#include "match/RoundParts.h"
#include "platform/engine/Component.h"

// Calls the scene's spawner at an interval that shrinks while the round runs, on the master
// client only, between the round's start and stop. The interval has no lower bound: once it
// reaches zero the spawner is called every frame, at most once per frame.
class SpawnCallerByTime : public Component, public RoundSpawnCaller {
public:
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;

    void StartGame() override;
    void StopGame() override;

    // Seconds between spawns now; loses SpawnTimeAccelerationPerSec every second of play.
    float SpawnTimeDefault = 1.0f;
    float SpawnTimeAccelerationPerSec = 0.01f;

private:
    float _spawnTimeLeft = 1.0f;
    bool _isGameActive = false;
};
