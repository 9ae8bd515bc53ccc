/*
 * Runs the star launches as a routine: StartSpawn zeroes the count, Spawn launches a star per
 * planned wait, and Stop passes the total to the round controller. Each launch is drawn once,
 * before the RPC, and travels as its arguments, so all clients show the same flight.
 */
#include "minigames/CountingStarsSpawner.h"

#include <cmath>

#include "minigames/GameController_CountingStars.h"
#include "minigames/StarWaits.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/NetworkIdentity.h"

void CountingStarsSpawner::Fields(FieldVisitor& fields) {
    fields("_starPrefab", _starPrefab);
}

void CountingStarsSpawner::Bind(Operations& ops) {
    // The name must match the one SpawnStarMaster passes to RPC.
    ops.Rpc("SpawnStarAll", &CountingStarsSpawner::SpawnStarAll, From::Master);
}

void CountingStarsSpawner::StartSpawn() {
    _starsSpawnedCount = 0;
    StartRoutine(Spawn());
}

Routine CountingStarsSpawner::Spawn() {
    StarWaits waits;
    do {
        // The wait is planned before its star and still runs after the last one. With waits of 4
        // and 4 seconds, two stars fly and Stop comes after about 8 seconds, not 7.
        const float wait = waits.Next();
        SpawnStarMaster();
        co_await WaitForSeconds{wait};
    } while (waits.Total() < SpawnTime);
    Stop();
}

CountingStarsSpawner::Launch CountingStarsSpawner::RandomLaunch() {
    Launch launch;
    launch.X = Random::Range(-6.0f, 6.0f);
    launch.Y = Random::Range(2.5f, 4.5f);
    const float aimX = Random::Range(-5.0f, 5.0f);
    const float aimY = Random::Range(-1.0f, 2.0f);
    // A start at (0, 4) aimed at (4, 0) gives atan2(-4, 4), so -45 degrees. The highest aim, 2, is
    // below the lowest start, 2.5, so a star always heads downwards.
    launch.RotationZ = std::atan2(aimY - launch.Y, aimX - launch.X) * 180.0f / 3.14159265358979f;
    return launch;
}

void CountingStarsSpawner::SpawnStarMaster() {
    const Launch launch = RandomLaunch();
    ++_starsSpawnedCount;
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("SpawnStarAll", RpcTarget::All, launch.X, launch.Y, launch.RotationZ);
    } else {
        Log::Error("CountingStarsSpawner on \"{}\": no NetworkIdentity; the stars are not shown",
                   GetGameObject().Name());
    }
}

void CountingStarsSpawner::SpawnStarAll(float x, float y, float rotationZ) {
    if (_starPrefab.Empty()) {
        Log::Error("CountingStarsSpawner on \"{}\": no _starPrefab; set the star template",
                   GetGameObject().Name());
        return;
    }
    if (GameObject* star = GetApp().Instantiate(_starPrefab.Name, {x, y, 0.0f}, rotationZ)) {
        star->Destroy(StarLifetime);
    }
}

void CountingStarsSpawner::Stop() {
    if (auto* controller = GetScene().FindObjectOfType<GameController_CountingStars>()) {
        controller->StarsSpawnComplete(_starsSpawnedCount);
    } else {
        Log::Error(
            "CountingStarsSpawner: the scene has no GameController_CountingStars; "
            "nobody asks the question");
    }
}
