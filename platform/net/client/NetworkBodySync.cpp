/*
 * Sends the owner's body state at a fixed pace and eases the other clients' copies toward it.
 * Update picks the role each frame from NetworkIdentity::IsMine: the owner goes through SendState,
 * a copy through Follow. Receive filters incoming states by sender, sequence and finite values and
 * stores the newest as the target that Follow reads. The role can change at run time, so a copy
 * remembers the body type it replaced and gets it back on becoming the owner.
 */
#include "platform/net/client/NetworkBodySync.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// The signed shortest turn from `from` to `to`, in degrees.
float DeltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, and one correction brings it within half a turn:
    // from 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then -20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

}  // namespace

void NetworkBodySync::Awake() {
    if (GetComponent<NetworkIdentity>() == nullptr) {
        Log::Error("NetworkBodySync on \"{}\" needs a NetworkIdentity on the same object; add one",
                   GetGameObject().Name());
    }
}

void NetworkBodySync::Fields(FieldVisitor& fields) {
    fields("_smoothing", _smoothing);
}

void NetworkBodySync::Update() {
    NetworkIdentity* identity = GetComponent<NetworkIdentity>();
    if (identity == nullptr || identity->ViewId() == 0) {
        return;
    }
    // Unscaled time keeps sending and following going while the game's time scale is slowed or
    // zero.
    const float dt = GetApp().GetTimeState().UnscaledDeltaTime;
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (identity->IsMine()) {
        if (_madeKinematic && body != nullptr) {
            body->SetBodyType(_ownBodyType);  // this client took the object over
            _madeKinematic = false;
        }
        _sinceSend += dt;
        if (_sinceSend >= SendInterval) {
            // A long frame sends once, not a burst.
            _sinceSend = std::min(_sinceSend - SendInterval, SendInterval);
            SendState(*identity, body, dt);
        }
        // Stored after SendState, which needs the previous frame's position to derive a velocity
        // for an object without a body.
        _lastPosition = GetTransform().Position().XY();
        _hasLastPosition = true;
        return;
    }
    // Forgotten while a copy, so that on taking over, the first velocity is not measured from an
    // old position.
    _hasLastPosition = false;
    if (_hasState) {
        // _madeKinematic keeps this to one time; a second pass would save Kinematic as the body's
        // own type. Until a first state arrives the body is left as it is.
        if (body != nullptr && !_madeKinematic) {
            _ownBodyType = body->BodyType();
            body->SetBodyType(BodyType2D::Kinematic);
            _madeKinematic = true;
        }
        Follow(body, dt);
    }
}

void NetworkBodySync::SendState(NetworkIdentity& identity, Rigidbody2D* body, float dt) {
    NetworkClient* client = GetApp().Find<NetworkClient>();
    if (client == nullptr || !client->InRoom()) {
        return;
    }
    Vector2 position = GetTransform().Position().XY();
    Vector2 velocity;
    if (body != nullptr) {
        velocity = body->Velocity();
    } else if (_hasLastPosition && dt > 0.0f) {
        velocity = (position - _lastPosition) / dt;
    }
    client->SendBodySync(protocol::BodySync{identity.ViewId(), ++_sequence, position, velocity,
                                            GetTransform().Rotation()});
}

void NetworkBodySync::Receive(int senderActor, const protocol::BodySync& state) {
    NetworkIdentity* identity = GetComponent<NetworkIdentity>();
    NetworkClient* client = GetApp().Find<NetworkClient>();
    if (identity == nullptr || client == nullptr || identity->IsMine()) {
        return;
    }
    NetworkRoom* room = client->CurrentRoom();
    // A scene object is driven by whoever is master client now, other objects by their owning
    // actor.
    int owner = identity->IsSceneObject() && room != nullptr ? room->MasterClientId()
                                                             : identity->OwnerActor();
    if (senderActor != owner) {
        return;  // only the owner moves the body
    }
    // Sequence numbers wrap: newer means ahead by less than half the range.
    if (_hasState && static_cast<int32_t>(state.Sequence - _newest) <= 0) {
        return;
    }
    // A NaN target would pass the snap test as false and reach the position through Lerp, from
    // where no later state could ease it back.
    if (!std::isfinite(state.Position.x) || !std::isfinite(state.Position.y) ||
        !std::isfinite(state.Velocity.x) || !std::isfinite(state.Velocity.y) ||
        !std::isfinite(state.Rotation)) {
        return;
    }
    _hasState = true;
    _newest = state.Sequence;
    _targetPosition = state.Position;
    _targetVelocity = state.Velocity;
    _targetRotation = state.Rotation;
    _receivedAt = GetApp().GetTimeState().UnscaledNow;
}

void NetworkBodySync::Follow(Rigidbody2D* body, float dt) {
    const double age = GetApp().GetTimeState().UnscaledNow - _receivedAt;
    // At 10 units a second, a state 0.05 s old aims 0.5 units ahead; from 0.1 s on the target
    // stays 1 unit ahead, so a silent owner's copy stops.
    const float ahead = std::clamp(static_cast<float>(age), 0.0f, MaxExtrapolation);
    const Vector2 target = _targetPosition + _targetVelocity * ahead;
    Transform& transform = GetTransform();
    const Vector2 current = transform.Position().XY();
    // At 0.02 s a frame and a smoothing of 15, t is 0.3. The cap at 1 keeps a long frame from
    // overshooting the target.
    const float t = std::min(1.0f, dt * _smoothing);
    const Vector2 next = Vector2::Distance(current, target) > SnapDistance
                             ? target
                             : Vector2::Lerp(current, target, t);
    if (body != nullptr) {
        body->SetPosition(next);
    } else {
        transform.SetPosition(Vector3(next.x, next.y, transform.Position().z));
    }
    const float rotation = transform.Rotation();
    // Rotation is eased by t even when the position snaps, and is set on the Transform with or
    // without a body.
    transform.SetRotation(rotation + DeltaAngle(rotation, _targetRotation) * t);
}
