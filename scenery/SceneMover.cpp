/*
 * Advances a scene's reference transform and keeps the clients' copies near the master's. Start
 * hands the transform to the scene's followers and, on the master, schedules the repeating
 * SyncMaster, which sends position and speed by RPC. SyncClient only stores them; the correction
 * is spread over later Update calls, which do nothing while _isMoving is false.
 */
#include "scenery/SceneMover.h"

#include <cmath>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "scenery/SyncWithScenePosition.h"

namespace {

constexpr float SyncInterval = 0.25f;
// Applied per frame: with one axis lagging, a gap of 4 units shrinks to 3, then to 2.25, further
// travel aside.
constexpr float CatchUpShare = 0.25f;

// Whether a coordinate lags behind `target` along `direction`; an axis without motion never
// lags, and one ahead of the target is never pulled back.
bool Lags(float direction, float position, float target) {
    return (direction > 0.0f && position < target) || (direction < 0.0f && position > target);
}

}  // namespace

void SceneMover::Start() {
    for (SyncWithScenePosition* follower :
         GetScene().FindObjectsOfType<SyncWithScenePosition>(true)) {
        follower->SetSceneTransform(&GetTransform());
    }
    if (Network::IsMasterClient()) {
        InvokeRepeating("SyncMaster", SyncInterval, SyncInterval);
    }
}

void SceneMover::Update() {
    if (!_isMoving) {
        return;
    }
    const float t = Time::DeltaTime();
    // The speed is raised before the step: from 1 with acceleration 0.01, a frame of 0.5 s gives
    // 1.005 and a step of 0.5025 times _direction, whose length therefore scales the travel.
    _speed += t * _acceleration;
    Vector3 position = GetTransform().Position() + _direction * (_speed * t);
    if (Lags(_direction.x, position.x, _syncPosition.x)) {
        position += (_syncPosition - position) * CatchUpShare;
    }
    if (Lags(_direction.y, position.y, _syncPosition.y)) {
        position += (_syncPosition - position) * CatchUpShare;
    }
    GetTransform().SetPosition(position);
}

void SceneMover::Bind(Operations& ops) {
    ops.Call("SyncMaster", &SceneMover::SyncMaster);
    ops.Rpc("SyncClient", &SceneMover::SyncClient, From::Master);
}

void SceneMover::Fields(FieldVisitor& fields) {
    fields("_speed", _speed);
    fields("_acceleration", _acceleration);
    fields("_direction", _direction);
    fields("_isMoving", _isMoving);
}

void SceneMover::StartMoving() {
    _isMoving = true;
}

void SceneMover::StopMoving() {
    _isMoving = false;
}

void SceneMover::SyncMaster() {
    auto* identity = GetComponent<NetworkIdentity>();
    if (identity == nullptr) {
        Log::Error(
            "SceneMover on '{}' has no NetworkIdentity: add one with a scene view id so "
            "clients stay in step",
            GetGameObject().Name());
        // Stops the repeating call, so the error is not logged again at each interval.
        CancelInvoke("SyncMaster");
        return;
    }
    identity->RPC("SyncClient", RpcTarget::Others, GetTransform().Position(), _speed);
}

void SceneMover::SyncClient(Vector3 position, float speed) {
    // A non-finite speed would persist through the additions in Update and spread to the position,
    // so the whole report is dropped and the previous values stand.
    if (!std::isfinite(speed) || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z)) {
        Log::Error("SceneMover: ignored SyncClient with a non-finite position or speed");
        return;
    }
    _speed = speed;
    _syncPosition = position;
}
