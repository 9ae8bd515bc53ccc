#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

class Animator;
enum class AnimatorKey : int;
class HeroesDatabase;
class SpriteRenderer;

// The hero's look: walk-direction parameters of its animator, mirroring of its sprite (the art
// faces left unmirrored), the attack trigger, and the skin, set on every client by the remote
// call "SetupRPC" with one integer.
class AnimationController : public Component {
public:
    static constexpr const char* HorizontalParameter = "horizontal";
    static constexpr const char* VerticalParameter = "vertical";
    static constexpr const char* AttackTrigger = "attack";

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Sends "SetupRPC" with the skin id to every client on this hero.
    void SetupAllPlayers(int heroID);
    // Receiver of "SetupRPC" (int): dresses the animator in that skin's clip overrides. An
    // unknown id is a logged error and changes nothing.
    void SetupRPC(int heroID);
    // Sets the walk parameters and mirroring for a move along `direction`.
    void Move(Vector2 direction);
    // Sets both walk parameters to 0.
    void StopMove();
    // Sets the attack trigger.
    void Attack();

private:
    Animator* FindAnimator();
    SpriteRenderer* FindSprite();

    Ref<HeroesDatabase> _heroesData;
    Ref<Animator> _animator;
    // The parameters' keys in _animator, taken when it is found.
    AnimatorKey _horizontal{};
    AnimatorKey _vertical{};
    AnimatorKey _attack{};
    Ref<SpriteRenderer> _sr;
};
