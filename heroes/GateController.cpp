#include "heroes/GateController.h"

#include "lobby/SoundController.h"
#include "match/GameController.h"
#include "match/GameServerSystem.h"
#include "match/OnlinePlayer.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/net/client/NetworkPlayer.h"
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
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        identity->RPC("GoalScoredAll", RpcTarget::All);
    } else {
        Log::Error(
            "GateController on \"{}\": no NetworkIdentity to send \"GoalScoredAll\"; give "
            "the goal one in the scene",
            GetGameObject().Name());
        GoalScoredAll();
    }
}

void GateController::GoalScoredAll() {
    NetworkPlayer* local = Network::LocalPlayer();
    const int seat = local != nullptr ? GameServerSystem::GetID(*local) : 0;
    if (seat == 0 || GameServerSystem::GetTeam(seat) == _teamNumber) {
        return;  // no seat here, or the goal of this player's own team
    }
    if (SoundController* sound = SoundController::GetInstance()) {
        sound->Score();
    }
}

void GateController::Bind(Operations& ops) {
    ops.Rpc("GoalScoredAll", &GateController::GoalScoredAll, From::Master);
}

void GateController::Fields(FieldVisitor& fields) {
    fields("_teamNumber", _teamNumber);
}
