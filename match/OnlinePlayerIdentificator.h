#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"

// Carries the seat of a hero. The seat is set through the remote call "ChangeID" on the hero's
// network identity, which is declared for the room's master client or the hero's owner.
class OnlinePlayerIdentificator : public Component {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Sends "ChangeID" with `value` to every client of the room, this one included.
    void SetID(int value);
    // Receiver of "ChangeID": stores the seat. From the master client any seat; from the hero's
    // owner only the seat the master gave that owner (its "online-player-id"), so no member
    // can pass its hero off as another seat's.
    void ChangeID(int newID, const RpcInfo& info);
    // The hero's seat; 0 until set.
    int ID() const { return _id; }

private:
    int _id = 0;
};
