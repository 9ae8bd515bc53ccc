/*
 * Builds a label caption from two room properties and puts it on the Text beside the component.
 * The start and later property changes share one refresh, which reads the room's whole property
 * table and not the change set.
 */
#include "match/GameNumberText.h"

#include "match/Constants.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkRoom.h"
#include "platform/ui/Text.h"

namespace {

std::string NumberOrDash(const Hashtable& properties, const char* key) {
    const Value* value = properties.Find(key);
    std::optional<int64_t> number = value != nullptr ? value->AsInteger() : std::nullopt;
    // Zero is a number and shows as "0"; a value that is not an integer gives the dash too.
    return number ? std::to_string(*number) : "-";
}

}  // namespace

std::string GameNumberText::Caption(const Hashtable& properties) {
    return "Game " + NumberOrDash(properties, Constants::CurrentGameNumberProp) + " / " +
           NumberOrDash(properties, Constants::MaxGameNumberProp);
}

void GameNumberText::Start() {
    Refresh();
}

void GameNumberText::OnRoomPropertiesUpdate(const Hashtable& changed) {
    (void)changed;
    Refresh();
}

void GameNumberText::Refresh() {
    NetworkRoom* room = Network::CurrentRoom();
    // Outside a room the label keeps its present text.
    if (room == nullptr) {
        return;
    }
    if (Text* label = GetComponent<Text>()) {
        label->SetText(Caption(room->CustomProperties()));
    } else {
        Log::Error("GameNumberText on \"{}\": no Text on the object; add one beside it",
                   GetGameObject().Name());
    }
}
