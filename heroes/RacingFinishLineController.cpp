#include "heroes/RacingFinishLineController.h"

#include "heroes/RacingPlayerTracker.h"
#include "match/GameController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/Collider2D.h"

void RacingFinishLineController::OnTriggerEnter2D(Collider2D& other) {
    GameObject& hero = other.GetGameObject();
    if (!hero.CompareTag("Player") || !Network::IsMasterClient()) {
        return;
    }
    // A decided race places no one more: the hero still running stays in play, as the last
    // survivor of a run does.
    if (!GameController::TakesEliminationsIn(GetScene())) {
        return;
    }
    auto* tracker = hero.GetComponent<RacingPlayerTracker>();
    if (tracker == nullptr || tracker->Index != CheckIndex) {
        return;
    }
    tracker->Index = 0;
    ++tracker->Laps;
    if (tracker->Laps >= LapsCount) {
        if (auto* identity = hero.GetComponent<NetworkIdentity>()) {
            identity->RPC("DestroyCharacter", RpcTarget::All);
        }
    }
}

void RacingFinishLineController::Fields(FieldVisitor& fields) {
    fields("LapsCount", LapsCount);
    fields("CheckIndex", CheckIndex);
}
