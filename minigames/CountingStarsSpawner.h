#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

struct RpcInfo;

// Launches the stars of the counting quiz on the master client: one at once, then one after
// each wait (StarWaits) until the planned waits reach SpawnTime; one wait after the last star
// it hands the count to the scene's GameController_CountingStars. Every client shows each star
// as a local copy ("SpawnStarAll"); only the master counts them.
class CountingStarsSpawner : public Component {
public:
    static constexpr float SpawnTime = 7.0f;
    // Seconds a star copy lives.
    static constexpr float StarLifetime = 5.0f;

    // Where a star starts and which way it flies.
    struct Launch {
        float X = 0.0f;
        float Y = 0.0f;
        // Degrees from the x axis to the aim, counter-clockwise.
        float RotationZ = 0.0f;
    };

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Master: the count to 0, then the spawn routine.
    void StartSpawn();
    // Master: launches one star for every client and counts it.
    void SpawnStarMaster();
    // Receiver of "SpawnStarAll": a local star at (x, y) turned by rotationZ degrees.
    void SpawnStarAll(float x, float y, float rotationZ);
    // Master: hands the count to the round controller.
    void Stop();

    // A random start in x [-6, 6], y [2.5, 4.5] aimed at a point in x [-5, 5], y [-1, 2].
    static Launch RandomLaunch();

    int StarsSpawnedCount() const { return _starsSpawnedCount; }

protected:
    // The spawn routine.
    virtual Routine Spawn();

private:
    TemplateRef _starPrefab;
    int _starsSpawnedCount = 0;
};
