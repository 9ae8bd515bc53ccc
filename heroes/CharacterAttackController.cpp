/*
 * Arms a hero on the remote call "GrabWeapon" and keeps it swinging on a timer. Bind registers the
 * call, and GrabWeapon checks who sent it before changing anything. The first accepted call sets
 * _grabbed, shows the weapon objects, changes the hero's tag and starts the repetition of
 * AttackAnimation, under the same name that Bind registers.
 */
#include "heroes/CharacterAttackController.h"

#include "heroes/AnimationController.h"
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayerIdentificator.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/render/Animator.h"

void CharacterAttackController::Fields(FieldVisitor& fields) {
    fields("_weapon", _weapon);
    fields("_attackCollider", _attackCollider);
}

void CharacterAttackController::Bind(Operations& ops) {
    ops.Rpc("GrabWeapon", &CharacterAttackController::GrabWeapon, From::MasterOrOwner);
    ops.Call("AttackAnimation", &CharacterAttackController::AttackAnimation);
}

void CharacterAttackController::GrabWeapon(const RpcInfo& info) {
    // Tested before the sender, so a repeated call ends here without an error, and no second
    // repeating timer is started.
    if (_grabbed) {
        return;
    }
    // With actor 1 as master, a call from actor 1 goes straight on, while one from actor 3 must
    // pass the round and seat test below. Without a room that test is skipped.
    if (const NetworkRoom* room = Network::CurrentRoom();
        room != nullptr && room->MasterClientId() != info.SenderActor) {
        const auto* round = GetScene().FindObjectOfType<GameController>();
        const auto* seat = GetComponent<OnlinePlayerIdentificator>();
        if (round == nullptr || round->GetTeamMode() != TeamMode::OneAgainstAll ||
            seat == nullptr || GameServerSystem::GetTeam(seat->ID()) != 2) {
            Log::Error(
                "CharacterAttackController on \"{}\": refused \"GrabWeapon\" from its owner, "
                "actor {}: the master gave this seat no weapon",
                GetGameObject().Name(), info.SenderActor);
            return;
        }
    }
    _grabbed = true;
    // Either object may be unset; the hero still counts as armed and goes on to swing.
    if (_weapon) {
        _weapon->SetActive(true);
    }
    if (_attackCollider) {
        _attackCollider->SetActive(true);
    }
    GetGameObject().SetTag("Untagged");
    // The timer first fires after AttackInterval, so this call gives the swing at 0 s, ahead of
    // those at 2 s, 4 s and so on.
    AttackAnimation();
    InvokeRepeating("AttackAnimation", AttackInterval, AttackInterval);
}

void CharacterAttackController::AttackAnimation() {
    if (auto* animation = GetComponent<AnimationController>()) {
        animation->Attack();
    }
    // The hero's own attack animation has been started by now, so a missing weapon costs only the
    // weapon's swing.
    if (!_weapon) {
        return;
    }
    if (auto* weaponAnimator = _weapon->GetComponent<Animator>()) {
        weaponAnimator->Play(SwingState);
    }
}
