#pragma once

#include <cstdint>

#include "match/GameController.h"

class Transform;

// The axis a running scene scrolls along.
enum class RunningDirection : int32_t {
    Horizontal = 0,
    Vertical = 1,
};

// The round controller of scrolling scenes: the base round flow plus a spawn countdown that
// runs on the master client during play, by physics steps. This plain controller spawns nothing;
// derived controllers replace the spawn pair (ResetSpawnTime, Spawn). The scene must have a
// SceneMover, whose transform the spawns are placed by.
class GameController_Running : public GameController {
public:
    void Fields(FieldVisitor& fields) override;

    // One step of the spawn countdown by `dt` seconds: at zero, Spawn then ResetSpawnTime.
    void UpdateLevel(float dt);

    // The interval the plain controller restores after each spawn, in seconds.
    float SpawnTimeDefault = 1.0f;
    // The scene's running direction (scene data; no step of the controller reads it).
    RunningDirection Direction = RunningDirection::Horizontal;

protected:
    void PrepareMaster() override;
    void UpdateLogicAll() override;
    void FixedUpdateLogicMaster() override;

    // Starts the countdown to the next spawn.
    virtual void ResetSpawnTime();
    // Creates what the scene spawns (nothing here).
    virtual void Spawn();

    // The SceneMover's transform, taken at preparation (master client); nullptr without one.
    Transform* _sceneTransform = nullptr;
    float _spawnTimeLeft = 1.0f;
};
