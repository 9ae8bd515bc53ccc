/*
 * Arms a hero when the remote call GrabWeapon arrives, then repeats AttackAnimation on a timer
 * under the name registered in Bind.
 */
#include "heroes/CharacterAttackController.h"

#include "heroes/AnimationController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Operations.h"
#include "platform/render/Animator.h"

void CharacterAttackController::Fields(FieldVisitor& fields) {
    fields("_weapon", _weapon);
    fields("_attackCollider", _attackCollider);
}

void CharacterAttackController::Bind(Operations& ops) {
    ops.Rpc("GrabWeapon", &CharacterAttackController::GrabWeapon, From::MasterOrOwner);
    ops.Call("AttackAnimation", &CharacterAttackController::AttackAnimation);
}

void CharacterAttackController::GrabWeapon() {
    // Without this guard a second grab would start a second series of repeated swings.
    if (_grabbed) {
        return;
    }
    _grabbed = true;
    if (_weapon) {
        _weapon->SetActive(true);
    }
    if (_attackCollider) {
        _attackCollider->SetActive(true);
    }
    GetGameObject().SetTag("Untagged");
    AttackAnimation();
    // The direct call above makes the first swing at once; the repeats follow 2, 4, 6 seconds
    // later, as the first delay equals the interval.
    InvokeRepeating("AttackAnimation", AttackInterval, AttackInterval);
}

void CharacterAttackController::AttackAnimation() {
    if (auto* animation = GetComponent<AnimationController>()) {
        animation->Attack();
    }
    if (!_weapon) {
        return;
    }
    if (auto* weaponAnimator = _weapon->GetComponent<Animator>()) {
        weaponAnimator->Play(SwingState);
    }
}
