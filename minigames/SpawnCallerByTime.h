#pragma once

#include "match/RoundParts.h"
#include "platform/engine/Component.h"

// Calls the scene's spawner at an interval that shrinks while the round runs, on the master
// client only, between the round's start and stop. It counts physics steps of simulated time
// (not frames), so a round spawns alike at any frame rate, and the interval never shrinks
// below SpawnTimeMin, so spawns never come as fast as the frames.
class SpawnCallerByTime : public Component, public RoundSpawnCaller {
public:
    void Awake() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& fields) override;

    void StartGame() override;
    void StopGame() override;

    // Seconds between spawns now; loses SpawnTimeAccelerationPerSec every second of play,
    // down to SpawnTimeMin.
    float SpawnTimeDefault = 1.0f;
    float SpawnTimeAccelerationPerSec = 0.01f;
    float SpawnTimeMin = 0.05f;

private:
    float _spawnTimeLeft = 1.0f;
    bool _isGameActive = false;
};
