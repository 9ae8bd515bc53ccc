#include "heroes/GateController.h"

#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Scene.h"
#include "platform/net/Network.h"
#include "platform/physics/Collider2D.h"

void GateController::OnTriggerEnter2D(Collider2D& other) {
    GameObject& ball = other.GetGameObject();
    if (!ball.CompareTag("GateBonus") || !Network::IsMasterClient()) {
        return;
    }
    // Goals count while the round plays: once it stops its scores are being turned into match
    // points, and a late goal would change the round's scores behind them.
    if (auto* round = GetScene().FindObjectOfType<GameController>();
        round != nullptr && !round->IsGameActive()) {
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
