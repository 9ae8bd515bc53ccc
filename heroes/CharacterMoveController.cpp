/*
 * Moves a hero and settles when it drops out of the round. Input drivers and bots call Move,
 * MovePhysics or Jump. Elimination takes two steps: a trigger contact or the master's play-area
 * test goes through DestroyCharacterAll, which sets _eliminationSent and sends the remote call,
 * and DestroyCharacter then checks the sender and clears _enabled on the clients that receive it.
 * The first flag covers the time between sending and receiving; the second marks the hero as out.
 * Start has to run first, because it fills the references that both steps use.
 */
#include "heroes/CharacterMoveController.h"

#include <cmath>
#include <optional>

#include "heroes/AnimationController.h"
#include "heroes/PlayArea.h"
#include "lobby/SessionController.h"
#include "lobby/SoundController.h"
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// The look of an eliminated hero: still visible, at 20 % opacity.
constexpr Color EliminatedColor{1.0f, 1.0f, 1.0f, 0.2f};

// Gives every sprite renderer of `object` and its descendants the eliminated look.
void SetTranslucent(GameObject& object) {
    // Replaces the whole colour, not only its opacity: a tinted sprite loses its tint, and the
    // earlier colour is not kept.
    for (SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
        sprite->SetColor(EliminatedColor);
    }
    for (Transform* child : object.GetTransform().Children()) {
        SetTranslucent(child->GetGameObject());
    }
}

}  // namespace

// Either component may be absent, so code that uses these references tests them first.
void CharacterMoveController::Start() {
    _networkView = GetComponent<NetworkIdentity>();
    _animation = GetComponent<AnimationController>();
}

void CharacterMoveController::FixedUpdate() {
    // Counted in physics steps. The last subtraction can leave a value slightly below zero, which
    // CanJump treats like zero.
    if (_nextJumpDelay > 0.0f) {
        _nextJumpDelay -= Time::FixedDeltaTime();
    }
}

void CharacterMoveController::Update() {
    // Without the _eliminationSent test the master would send the remote call again each frame
    // until its own copy is disabled.
    if (!_enabled || _eliminationSent) {
        return;
    }
    // Only a round that plays has a play area to leave; its master decides.
    const auto* round = GetScene().FindObjectOfType<GameController>();
    if (round == nullptr || !round->IsGameActive() || !Network::IsMasterClient()) {
        return;
    }
    // A scene that yields no play area eliminates nobody here.
    const std::optional<PlayArea> area = PlayArea::Of(GetScene());
    if (area && !area->Contains(GetTransform().Position().XY())) {
        DestroyCharacterAll();
    }
}

void CharacterMoveController::Fields(FieldVisitor& fields) {
    fields("Speed", Speed);
}

void CharacterMoveController::Bind(Operations& ops) {
    // Admits both the master and the owner; DestroyCharacter itself then narrows what the owner
    // may decide.
    ops.Rpc("DestroyCharacter", &CharacterMoveController::DestroyCharacter, From::MasterOrOwner);
}

Rigidbody2D* CharacterMoveController::Body() {
    auto* body = GetComponent<Rigidbody2D>();
    if (body == nullptr && !_warnedNoBody) {
        _warnedNoBody = true;
        Log::Error("CharacterMoveController on \"{}\": no Rigidbody2D; give the hero template one",
                   GetGameObject().Name());
    }
    return body;
}

// The vector is a distance, not a velocity, so callers scale it by the time step themselves. With
// Speed 5 and a move of (0.02, 0) the hero advances 0.1 units in this call.
void CharacterMoveController::Move(Vector2 moveVector) {
    // Stops the walk animation too, so a hero eliminated in mid-stride does not go on walking on
    // the spot.
    if (!_enabled) {
        StopMove();
        return;
    }
    const Vector2 v = moveVector * Speed;
    if (v.Magnitude() == 0.0f) {
        StopMove();
        return;
    }
    // Told before the casts, so a hero that pushes against a wall is still animated as moving.
    if (_animation) {
        _animation->Move(v);
    }
    const Vector3 position = GetTransform().Position();
    Vector2 target{position.x, position.y};
    // For v = (0.3, 0.4) the first cast covers 0.5 units. If it is blocked, (0.3, 0) is tried over
    // 0.3, then (0, 0.4) over 0.4; the first free attempt wins, which makes the hero slide along a
    // wall.
    if (!Blocked(v, v.Magnitude())) {
        target = target + v;
    } else if (!Blocked({v.x, 0.0f}, std::abs(v.x))) {
        target.x += v.x;
    } else if (!Blocked({0.0f, v.y}, std::abs(v.y))) {
        target.y += v.y;
    } else {
        return;
    }
    // A hero with a body is placed through it; the transform is written directly only as a
    // fallback, and then z is carried over.
    if (Rigidbody2D* body = Body()) {
        body->SetPosition(target);
    } else {
        GetTransform().SetPosition({target.x, target.y, position.z});
    }
}

bool CharacterMoveController::Blocked(Vector2 direction, float distance) const {
    const auto* collider = GetComponent<Collider2D>();
    // With no enabled collider there is nothing to cast, so the move counts as free.
    if (collider == nullptr || !collider->Enabled()) {
        return false;
    }
    RaycastHit2D hits[MaxCastHits];
    const int count = collider->Cast(direction, distance, hits, MaxCastHits);
    // Triggers can be among the hits, so the search goes on past them until a solid collider turns
    // up or the hits run out.
    for (int i = 0; i < count; ++i) {
        if (hits[i].Collider != nullptr && !hits[i].Collider->IsTrigger()) {
            return true;
        }
    }
    return false;
}

void CharacterMoveController::MovePhysics(Vector3 moveVector) {
    // With Speed 1, a move of 0.02 on x gives a force of 0.02 x 5000 = 100.
    if (Rigidbody2D* body = Body()) {
        body->AddForce(
            {moveVector.x * DefaultMovePower * Speed, moveVector.y * DefaultMovePower * Speed});
    }
    if (_animation) {
        // The animation gets the unscaled move here, whereas Move passes it the vector multiplied
        // by Speed.
        _animation->Move({moveVector.x, moveVector.y});
    }
}

bool CharacterMoveController::CanJump() const {
    const auto* body = GetComponent<Rigidbody2D>();
    // The cheap tests come first, so the ground ray is needed only when nothing else forbids the
    // jump. A vertical speed of exactly zero passes.
    if (body == nullptr || body->Velocity().y > 0.0f || _nextJumpDelay > 0.0f) {
        return false;
    }
    return Grounded();
}

bool CharacterMoveController::Grounded() const {
    const Vector2 origin = GetTransform().Position().XY();
    const uint64_t revision = Physics2D::Revision();
    // Casts again when there is no stored answer, the physics revision differs or the hero has
    // moved. _ground is mutable so that this const method can refresh it.
    if (!_ground || _ground->Revision != revision || _ground->Origin != origin) {
        _ground = GroundProbe{revision, origin,
                              Physics2D::RayHitsAny(origin, {0.0f, -1.0f}, GroundRayLength,
                                                    PhysicsSettings::DefaultRaycastLayers,
                                                    /*hitTriggers=*/true)};
    }
    return _ground->Grounded;
}

void CharacterMoveController::Jump(float jumpPowerMultipler) {
    Rigidbody2D* body = Body();
    // Body() comes first so that a missing body is logged; CanJump would just answer false.
    if (body == nullptr || !CanJump()) {
        return;
    }
    // A multiplier of 1.5 gives an impulse of 45 x 1.5 = 67.5. The cool-down set next makes
    // CanJump refuse until FixedUpdate has counted it off.
    body->AddImpulse({0.0f, DefaultJumpPower * jumpPowerMultipler});
    _nextJumpDelay = JumpDelay;
}

void CharacterMoveController::StopMove() {
    if (_animation) {
        _animation->StopMove();
    }
}

int CharacterMoveController::SeatID() const {
    const auto* identificator = GetComponent<OnlinePlayerIdentificator>();
    return identificator != nullptr ? identificator->ID() : 0;
}

void CharacterMoveController::OnTriggerEnter2D(Collider2D& other) {
    if (!_enabled || _eliminationSent) {
        return;  // contacts gathered in the same step as the one that eliminated this hero
    }
    GameObject& object = other.GetGameObject();
    // Both bonus tags are handled before the RoundPlays test, so a "Bonus" object is removed even
    // when ScoreBonus, which has its own test, gives no point.
    if (object.CompareTag("Bonus")) {
        ScoreBonus();
        SessionController::RemoveObject(object);
    } else if (object.CompareTag("BonusDoNotRemove")) {
        ScoreBonus();
    } else if (!RoundPlays()) {
        // Hazards eliminate only while the round plays: before it no elimination is counted, and
        // after it a killzone climbing on past the survivor would show the decided winner out.
        return;
    } else if (object.CompareTag("Bomb") || object.CompareTag("Finish")) {
        // Other clients ignore their own contact and wait for the master's remote call.
        if (Network::IsMasterClient()) {
            DestroyCharacterAll();
        }
    } else if (object.CompareTag("BombLocal")) {
        // Here the owner's contact decides instead of the master's, the one case in which
        // DestroyCharacter accepts an owner's call.
        if (_networkView && _networkView->IsMine()) {
            DestroyCharacterAll();
        }
    }
}

void CharacterMoveController::ScoreBonus() {
    // Pickups count while the round plays: once it stops its scores are being turned into match
    // points, and a late pickup would change the round's standings behind them.
    if (!_networkView || !_networkView->IsMine() || !RoundPlays()) {
        return;
    }
    const int seat = SeatID();
    GameServerSystem::AddLocalScore(seat, 1);
    // The score sound plays for human seats only; bots score silently on the master.
    std::shared_ptr<OnlinePlayer> player = GameServerSystem::GetOnlinePlayer(seat);
    if (SoundController* sound = SoundController::GetInstance();
        sound != nullptr && player != nullptr && !player->IsBot) {
        sound->Score();
    }
}

bool CharacterMoveController::RoundPlays() {
    return GameController::TakesEliminationsIn(GetScene());
}

void CharacterMoveController::DestroyCharacterAll() {
    if (!_networkView) {
        Log::Error(
            "CharacterMoveController on \"{}\": no NetworkIdentity to send "
            "\"DestroyCharacter\"; give the hero template one",
            GetGameObject().Name());
        return;
    }
    // Keeps Update and later contacts from sending again before the call has cleared _enabled.
    _eliminationSent = true;
    _networkView->RPC("DestroyCharacter", RpcTarget::All);
}

void CharacterMoveController::DestroyCharacter(const RpcInfo& info) {
    if (!_enabled) {
        return;  // eliminated already (another contact or client asked too)
    }
    // Bind admits only the master and the owner, so a sender that is not the master is the owner.
    // The master's calls skip these checks, as do calls made outside a room.
    if (const NetworkRoom* room = Network::CurrentRoom();
        room != nullptr && room->MasterClientId() != info.SenderActor) {
        const auto* round = GetScene().FindObjectOfType<GameController>();
        const bool race = round != nullptr && round->GetGameMode() == GameMode::Race;
        if (race || GetScene().FindGameObjectsWithTag("BombLocal").empty()) {
            Log::Error(
                "CharacterMoveController on \"{}\": refused \"DestroyCharacter\" from its owner, "
                "actor {}: {}",
                GetGameObject().Name(), info.SenderActor,
                race ? "in a race only the master client decides a finish"
                     : "the scene has no hazard that only the owner detects");
            return;
        }
    }
    // Only the master reports the seat, and the _enabled test above keeps it from reporting the
    // same hero twice.
    if (Network::IsMasterClient()) {
        if (auto* controller = GetScene().FindObjectOfType<GameController>()) {
            controller->CharacterDisabled(SeatID());
        }
    }
    // Switches off triggers as well as solid colliders, so the eliminated hero no longer blocks
    // others or touches pickups.
    for (Collider2D* collider : GetGameObject().GetComponents<Collider2D>()) {
        collider->SetEnabled(false);
    }
    SetTranslucent(GetGameObject());
    _enabled = false;
    // Searches by the hero's former tag no longer find it.
    GetGameObject().SetTag("Untagged");
}
