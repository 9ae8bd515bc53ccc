/*
 * Shows a hero's nickname in its team colour on every client. SetupAllPlayers sends the values,
 * and SetupRPC applies them to the label wherever the call arrives.
 */
#include "heroes/InGamePlayerNicknameController.h"

#include "match/SeatColors.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/ui/Text.h"

void InGamePlayerNicknameController::Fields(FieldVisitor& fields) {
    fields("_nickname", _nickname);
}

void InGamePlayerNicknameController::Bind(Operations& ops) {
    ops.Rpc("SetupRPC", &InGamePlayerNicknameController::SetupRPC, From::MasterOrOwner);
}

void InGamePlayerNicknameController::SetupAllPlayers(const std::string& nickname, int team) {
    if (auto* identity = GetComponent<NetworkIdentity>()) {
        // Sent to all, the caller included, so the local label is set by the same path. The
        // integer is passed explicitly as 32 bits.
        identity->RPC("SetupRPC", RpcTarget::All, nickname, int32_t{team});
    } else {
        Log::Error(
            "InGamePlayerNicknameController::SetupAllPlayers on \"{}\": no "
            "NetworkIdentity; give the hero template one",
            GetGameObject().Name());
    }
}

void InGamePlayerNicknameController::SetupRPC(std::string nickname, int team) {
    Text* label = _nickname.Get();
    if (label == nullptr) {
        Log::Error(
            "InGamePlayerNicknameController on \"{}\": no label; set _nickname in the "
            "hero template",
            GetGameObject().Name());
        return;
    }
    // Set before the text, so that markup typed into a nickname is not interpreted.
    label->SetPlainText(true);
    label->SetText(std::move(nickname));
    label->SetColor(GetTeamColor(team));
}

Color InGamePlayerNicknameController::GetTeamColor(int team) {
    return SeatColors::Team(team);
}
