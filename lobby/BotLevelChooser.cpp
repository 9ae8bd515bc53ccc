/*
 * Turns a button press into a stored preference and, on a room's master, a room property, then
 * colours the buttons by the level in force. The component holds no level of its own: Show asks
 * InForce each time, so a choice made here and one made by another client reach the buttons the
 * same way.
 */
#include "lobby/BotLevelChooser.h"

#include "match/Constants.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/ui/Image.h"

namespace {

// A range test is enough only while the levels run from Easy to Hard without gaps.
bool IsLevel(int64_t level) {
    return level >= static_cast<int64_t>(BotLevel::Easy) &&
           level <= static_cast<int64_t>(BotLevel::Hard);
}

}  // namespace

void BotLevelChooser::Fields(FieldVisitor& fields) {
    fields("_easy", _easy);
    fields("_normal", _normal);
    fields("_hard", _hard);
}

void BotLevelChooser::Bind(Operations& ops) {
    ops.Rpc("SelectBotLevelButtonClicked", &BotLevelChooser::SelectBotLevelButtonClicked,
            From::Nobody);
}

void BotLevelChooser::OnEnable() {
    Show();
}

// The room's level can change under the chooser (another master's choice), so it follows
// every frame.
void BotLevelChooser::Update() {
    Show();
}

void BotLevelChooser::SelectBotLevelButtonClicked(int32_t level) {
    if (Choose(GetApp(), level)) {
        Show();
    }
}

bool BotLevelChooser::Choose(App& app, int32_t level) {
    if (!IsLevel(level)) {
        Log::Error("BotLevelChooser: bot level {} refused; a button passes -1, 0 or 1", level);
        return false;
    }
    Preferences& preferences = Preferences::Of(app);
    preferences.SetInt(PreferenceKey, level);
    preferences.Save();
    // In a room led by another client the choice is only remembered, and the buttons go on showing
    // the room's level.
    if (NetworkRoom* room = Network::CurrentRoom(); room != nullptr && Network::IsMasterClient()) {
        room->SetCustomProperties(Hashtable{{Constants::BotLevelProp, Value(level)}});
    }
    return true;
}

std::optional<BotLevel> BotLevelChooser::Remembered(const Preferences& preferences) {
    if (!preferences.HasKey(PreferenceKey)) {
        return std::nullopt;
    }
    const int32_t level = preferences.GetInt(PreferenceKey, 0);
    // Checked before the cast, since the stored number may be anything: a stored 5 gives no level,
    // and InForce then falls back to Normal.
    return IsLevel(level) ? std::optional(static_cast<BotLevel>(level)) : std::nullopt;
}

BotLevel BotLevelChooser::InForce(const Preferences& preferences) {
    return Network::InRoom() ? RoomBotLevel() : Remembered(preferences).value_or(BotLevel::Normal);
}

void BotLevelChooser::Show() {
    const BotLevel level = InForce(Preferences::Of(GetApp()));
    // The pairs point at the members instead of copying them; a reference with no image is
    // skipped.
    for (const auto& [button, its] :
         {std::pair{&_easy, BotLevel::Easy}, std::pair{&_normal, BotLevel::Normal},
          std::pair{&_hard, BotLevel::Hard}}) {
        if (Image* image = button->Get()) {
            image->SetColor(level == its ? Chosen : Other);
        }
    }
}
