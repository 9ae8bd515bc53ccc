#pragma once

#include <cstdint>
#include <optional>

#include "heroes/BotBody.h"
#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/PhysicsCallbacks.h"

class AnimationController;
class Collider2D;
class NetworkIdentity;
class Rigidbody2D;

// Moves one hero: a collision-tested direct move that slides along walls, a force, a jump
// with ground, rising and cool-down tests, pickups and hazards by the tag of what the hero
// touches, elimination of a hero that leaves the play area (PlayArea), and elimination through
// the remote call "DestroyCharacter". A bot's strategy drives it as its body.
class CharacterMoveController : public Component, public PhysicsCallbacks, public BotBody {
public:
    // Jump impulse per unit of multiplier.
    static constexpr float DefaultJumpPower = 45.0f;
    // Force per unit of physics move.
    static constexpr float DefaultMovePower = 5000.0f;
    // Cool-down after a jump, in seconds.
    static constexpr float JumpDelay = 0.1f;
    // How far below the hero's origin the ground ray looks.
    static constexpr float GroundRayLength = 0.2f;
    // Most hits one direct-move cast collects.
    static constexpr int MaxCastHits = 10;

    void Start() override;
    void FixedUpdate() override;
    // On the master client, while the scene's round plays: a hero in play that has left the play
    // area (fallen into the void, climbed out of the course) is eliminated as a hazard would.
    void Update() override;
    // Pickups and hazards by the other object's tag; hazards only while the scene's round plays
    // (or in a scene without one). An eliminated hero, or one whose elimination this client has
    // sent, reacts to no contact.
    void OnTriggerEnter2D(Collider2D& other) override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Moves the hero by `moveVector` x Speed at once, trying the diagonal, then its horizontal
    // part, then its vertical part; solid colliders block, triggers never do. Refused once
    // the hero is eliminated.
    void Move(Vector2 moveVector) override;
    // Pushes the hero's body with a force of (x, y) x DefaultMovePower x Speed for the coming
    // step; z is ignored. Accepted also after elimination.
    void MovePhysics(Vector3 moveVector) override;
    // Jumps when grounded, not rising and cooled down; otherwise does nothing. Grounded: a ray
    // of GroundRayLength straight down from the hero's origin meets a collider, solid or
    // trigger, on any layer but the one that ray casts ignore; the hero's own colliders never
    // count (the ray starts inside them). Triggers that must not carry a hero (pickups,
    // hazards, finish lines, bot guides, the hammer's reach) live on that ignored layer.
    void Jump(float jumpPowerMultipler) override;
    // Whether Jump would jump now: grounded, not rising and cooled down.
    bool CanJump() const override;
    // Stops the walk animation.
    void StopMove() override;
    // The scene of the hero's object.
    Scene& GetScene() const override { return Component::GetScene(); }
    // Whether the hero is still in play.
    bool IsEnabled() const { return _enabled; }
    // Receiver of "DestroyCharacter": eliminates the hero once (reported to the round controller
    // on the master); later calls do nothing. Declared for the room's master client or the
    // hero's owner. The owner decides only hazards that it alone detects ("BombLocal"): its call
    // is refused unless the scene holds such a hazard, and always in a race, where an
    // elimination is a finish.
    void DestroyCharacter(const RpcInfo& info);

    // Scale of every move of this hero; set in the template.
    float Speed = 1.0f;

protected:
    // The hero's body, or nullptr (logged once) when the template lacks one.
    Rigidbody2D* Body();

private:
    // Whether the hero's first collider, cast along `direction` over `distance`, meets a solid
    // collider.
    bool Blocked(Vector2 direction, float distance) const;
    // Sends "DestroyCharacter" to every client on this hero.
    void DestroyCharacterAll();
    // Whether the scene's round plays and still takes eliminations; true in a scene without a
    // round controller.
    bool RoundPlays();
    // Adds a point to the seat of this hero when this client owns it and the round plays.
    void ScoreBonus();
    // The seat of this hero (0 without an OnlinePlayerIdentificator).
    int SeatID() const;

    // The ground ray's last answer, kept while the world and the ray's origin stay the same:
    // a bot asks whether it can jump and then jumps in the same frame.
    struct GroundProbe {
        uint64_t Revision = 0;
        Vector2 Origin;
        bool Grounded = false;
    };
    // Whether the ground ray from the hero's origin meets a collider.
    bool Grounded() const;

    bool _enabled = true;
    mutable std::optional<GroundProbe> _ground;
    // This client has sent "DestroyCharacter" for this hero: further contacts are ignored.
    bool _eliminationSent = false;
    float _nextJumpDelay = 0.0f;
    Ref<NetworkIdentity> _networkView;
    Ref<AnimationController> _animation;
    bool _warnedNoBody = false;
};
