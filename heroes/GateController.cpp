#include "heroes/GateController.h"

#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/net/Network.h"
#include "platform/physics/Collider2D.h"

void GateController::OnTriggerEnter2D(Collider2D& other) {
    GameObject& ball = other.GetGameObject();
    if (!ball.CompareTag("GateBonus") || !Network::IsMasterClient()) {
        return;
    }
    // Untagged at once, so that a second contact in the same step does not score again.
    ball.SetTag("Untagged");
    Network::Destroy(ball);
    if (OnlinePlayerList* players = GameServerSystem::GetPlayersList()) {
        for (const auto& player : *players) {
            if (player != nullptr && GameServerSystem::GetTeam(player->ID) != _teamNumber) {
                GameServerSystem::AddLocalScore(player->ID, 1);
            }
        }
    }
}

void GateController::Fields(FieldVisitor& fields) {
    fields("_teamNumber", _teamNumber);
}
