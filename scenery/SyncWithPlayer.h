#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "scenery/AreaRect.h"

// A camera follower of the local hero: the hero moves freely inside a dead zone of
// `_screenPaddingX` x `_screenPaddingY` around the follower (plus the shift); beyond it the
// follower keeps the hero at the padding distance. With `_notMoveBack` it never goes to a
// smaller x or y. Its position always stays inside `_areaLimit`.
class SyncWithPlayer : public Component {
public:
    void Update() override;
    void Fields(FieldVisitor& fields) override;

    // Starts following `player`; with `_notMoveBack` the hero is put on the local-player
    // physics layer.
    void SetPlayer(Transform& player);
    // The rectangle that the follower's position stays in.
    const AreaRect& AreaLimit() const { return _areaLimit; }

private:
    // One axis: the follower's coordinate `own` moved toward `target` by the dead-zone rule.
    float Follow(float own, float target, float padding) const;

    float _screenPaddingX = 3.0f;
    float _screenPaddingY = 1.0f;
    float _shiftX = 0.0f;
    float _shiftY = 0.0f;
    bool _syncX = false;
    bool _syncY = false;
    bool _notMoveBack = true;
    AreaRect _areaLimit;
    Ref<Transform> _playerTransform;
};
