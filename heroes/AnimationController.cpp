/*
 * Turns a hero's movement, attacks and skin choice into animator parameters and sprite mirroring.
 * The animator and sprite are looked up on first need and cached, so callers need not wait for
 * Start. Move writes the walk parameters, and Update reads the horizontal one back each frame to
 * keep the mirroring in step with it. A skin travels separately: SetupAllPlayers sends a remote
 * call, and its receiver looks the id up in the heroes database and swaps the animator's clips.
 */
#include "heroes/AnimationController.h"

#include <cmath>

#include "lobby/HeroesDatabase.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

void AnimationController::Fields(FieldVisitor& fields) {
    fields("_heroesData", _heroesData);
}

void AnimationController::Bind(Operations& ops) {
    // The name must match the one SetupAllPlayers sends, or the call finds no receiver.
    ops.Rpc("SetupRPC", &AnimationController::SetupRPC, From::MasterOrOwner);
}

void AnimationController::Start() {
    FindAnimator();
    FindSprite();
}

// The hero's own animator and sprite (the weapon's, on a child, are not the hero's).
Animator* AnimationController::FindAnimator() {
    // The three keys are taken together with the animator they belong to, so a newly found
    // animator never gets keys from an earlier one. Without an animator the search runs again on
    // the next call.
    if (!_animator) {
        _animator = GetComponent<Animator>();
        if (Animator* animator = _animator.Get()) {
            _horizontal = animator->KeyOf(HorizontalParameter);
            _vertical = animator->KeyOf(VerticalParameter);
            _attack = animator->KeyOf(AttackTrigger);
        }
    }
    return _animator.Get();
}

SpriteRenderer* AnimationController::FindSprite() {
    if (!_sr) {
        _sr = GetComponent<SpriteRenderer>();
    }
    return _sr.Get();
}

void AnimationController::Update() {
    Animator* animator = FindAnimator();
    SpriteRenderer* sprite = FindSprite();
    if (animator == nullptr || sprite == nullptr) {
        return;
    }
    const int horizontal = animator->GetInteger(_horizontal);
    // At 0 the hero stands or walks vertically, and the sprite keeps the mirroring it has.
    if (horizontal != 0) {
        sprite->SetFlipX(horizontal > 0);
    }
}

void AnimationController::SetupAllPlayers(int heroID) {
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("SetupRPC", RpcTarget::All, int32_t{heroID});
    } else {
        Log::Error(
            "AnimationController::SetupAllPlayers on \"{}\": no NetworkIdentity; give "
            "the hero template one",
            GetGameObject().Name());
    }
}

void AnimationController::SetupRPC(int heroID) {
    if (!_heroesData) {
        Log::Error(
            "AnimationController on \"{}\": no HeroesDatabase; set _heroesData in the "
            "hero template",
            GetGameObject().Name());
        return;
    }
    const HeroSkinData* skin = _heroesData->GetHeroData(heroID);
    if (skin == nullptr) {
        Log::Error(
            "AnimationController on \"{}\": no skin record with id {}; add one to the "
            "HeroesDatabase template",
            GetGameObject().Name(), heroID);
        return;
    }
    // The override is set only after both lookups succeed, so a failed setup leaves the current
    // skin on.
    if (Animator* animator = FindAnimator()) {
        animator->SetOverride(skin->GetAnimatorOverrideController());
    }
}

void AnimationController::Move(Vector2 direction) {
    Animator* animator = FindAnimator();
    SpriteRenderer* sprite = FindSprite();
    // Each half of Move checks its own component, so a hero lacking the sprite still gets its walk
    // parameters, and the other way round.
    const auto mirror = [sprite](bool flip) {
        if (sprite != nullptr) {
            sprite->SetFlipX(flip);
        }
    };
    // A zero direction only clears the mirroring; the walk parameters keep their values until
    // StopMove or another move.
    if (direction.Magnitude() == 0.0f) {
        mirror(false);
        return;
    }
    int horizontal = 0;
    int vertical = 0;
    // One axis wins, so exactly one parameter is nonzero. The factor favours sideways near the
    // diagonal: (1, 1.05) compares 1.1 with 1.05 and walks right, while (1, 1.2) walks vertically
    // with 1.
    if (std::abs(direction.x) * 1.1f >= std::abs(direction.y)) {
        horizontal = direction.x < 0.0f ? -1 : 1;
        mirror(horizontal > 0);
    } else {
        mirror(false);
        vertical = direction.y < 0.0f ? -1 : 1;
    }
    if (animator != nullptr) {
        animator->SetInteger(_horizontal, horizontal);
        animator->SetInteger(_vertical, vertical);
    }
}

void AnimationController::StopMove() {
    if (Animator* animator = FindAnimator()) {
        animator->SetInteger(_horizontal, 0);
        animator->SetInteger(_vertical, 0);
    }
}

void AnimationController::Attack() {
    if (Animator* animator = FindAnimator()) {
        animator->SetTrigger(_attack);
    }
}
