#pragma once

#include "match/GameController.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

// The round controller of the arrows scene: during play the master client network-instantiates
// an "arrow" on the border of the field, turned so that its local up axis points at the
// centre, first after 1 second and then at an interval that shrinks by 0.05 s per arrow down
// to 0.5 s. When the round stops, the master clears the arrows from the field, so none hits a
// hero after the end.
class GameController_Arrows : public GameController {
public:
    static constexpr const char* ArrowTemplate = "arrow";
    static constexpr float HalfWidth = 9.0f;
    static constexpr float HalfHeight = 5.0f;
    static constexpr float IntervalStep = 0.05f;
    static constexpr float MinInterval = 0.5f;

    void Update() override;

    // One step of the arrow countdown by `dt` seconds: at zero, one arrow, the countdown
    // restarts from the current interval and the interval shrinks.
    void UpdateSpawnTimer(float dt);
    // Network-instantiates one arrow at a random border point, aimed at the centre.
    void SpawnArrow();

    // A random point on the border of x in [-9, 9], y in [-5, 5].
    static Vector3 RandomPosition();
    // The z rotation by the signed angle from straight down (0, -1) to `startPosition`, so the
    // local up axis of the turned object points from the start at the origin.
    static Quaternion GetRotationForPosition(Vector3 startPosition);

    // The current interval between arrows, in seconds.
    float SpawnTimeDefault = 1.0f;

protected:
    void FixedUpdateLogicMaster() override;

private:
    // Network-destroys every arrow in the scene (master client).
    void ClearArrows();

    float _spawnTimeLeft = 1.0f;
};
