#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Ref.h"

// The hammer of the tag mini-game. Once grabbed (remote call "GrabWeapon"), the weapon and its
// hit area show, the holder stops being a "Player" target, and the hero swings every 2 seconds
// for as long as it exists.
class CharacterAttackController : public Component {
public:
    // Seconds between two swings.
    static constexpr float AttackInterval = 2.0f;
    // The weapon animator's swing state.
    static constexpr const char* SwingState = "weapon_hammer_up";

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Receiver of "GrabWeapon": shows the weapon, untags the hero and starts swinging. A second
    // grab changes nothing. From the master client for any hero; from the hero's owner only in
    // a one-against-all round where the master put the hero's seat alone on team 2 (the seat
    // it gave the weapon), so no member can arm itself.
    void GrabWeapon(const RpcInfo& info);
    // Whether the weapon is held.
    bool IsGrabbed() const { return _grabbed; }
    // One swing: the hero's attack trigger and the weapon's swing state.
    void AttackAnimation();

private:
    Ref<GameObject> _weapon;
    Ref<GameObject> _attackCollider;
    bool _grabbed = false;
};
