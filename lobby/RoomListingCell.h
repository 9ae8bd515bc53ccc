#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkTypes.h"

class Text;

// One row of the room list: "4821 (2/4 players)" and a join control.
class RoomListingCell : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Shows `entry` in the label and keeps it.
    void SetRoomInfo(const RoomInfo& entry);
    // Bound to the row's join control: joins the room of this row (not a game against bots).
    void JoinClicked();

    const RoomInfo& Room() const { return _roomInfo; }

private:
    Ref<Text> _nameText;
    RoomInfo _roomInfo;
};
