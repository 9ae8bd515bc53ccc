/*
 * Keeps a follower near the player's transform, axis by axis. Update runs Follow on the enabled
 * axes, then clamps the result to the area; until SetPlayer is called it leaves the position
 * alone.
 */
#include "scenery/SyncWithPlayer.h"

#include <algorithm>
#include <cmath>

#include "match/Constants.h"
#include "platform/engine/FieldVisitor.h"

void SyncWithPlayer::SetPlayer(Transform& player) {
    _playerTransform = &player;
    if (_notMoveBack) {
        player.GetGameObject().SetLayer(Constants::PhysicsLayers::LocalPlayer);
    }
}

float SyncWithPlayer::Follow(float own, float target, float padding) const {
    if (std::fabs(target - own) <= padding) {
        return own;
    }
    // With own 0 and padding 3, a target of 5 gives 2 and a target of -5 gives -2, which
    // _notMoveBack raises back to 0.
    float moved = target > own ? target - padding : target + padding;
    return _notMoveBack ? std::max(moved, own) : moved;
}

void SyncWithPlayer::Update() {
    Transform* player = _playerTransform.Get();
    if (player == nullptr) {
        return;
    }
    Vector3 position = GetTransform().Position();
    const Vector3 hero = player->Position();
    if (_syncX) {
        position.x = Follow(position.x, hero.x + _shiftX, _screenPaddingX);
    }
    if (_syncY) {
        position.y = Follow(position.y, hero.y + _shiftY, _screenPaddingY);
    }
    // Clamping comes last, so the area wins even over _notMoveBack, and it holds an axis that is
    // not synced as well.
    position.x = std::min(std::max(position.x, _areaLimit.minX), _areaLimit.maxX);
    position.y = std::min(std::max(position.y, _areaLimit.minY), _areaLimit.maxY);
    GetTransform().SetPosition(position);
}

void SyncWithPlayer::Fields(FieldVisitor& fields) {
    fields("_screenPaddingX", _screenPaddingX);
    fields("_screenPaddingY", _screenPaddingY);
    fields("_shiftX", _shiftX);
    fields("_shiftY", _shiftY);
    fields("_syncX", _syncX);
    fields("_syncY", _syncY);
    fields("_notMoveBack", _notMoveBack);
    fields("_areaLimit", _areaLimit);
}
