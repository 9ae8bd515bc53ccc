#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/NetworkCallbacks.h"

class RoomListingCell;
class Transform;

// The list of rooms the lobby reports: one row (from the `_cellPrefab` template, under
// `_content`) per room name, updated from each room-list notice, which carries only the rooms
// that changed.
class RoomListingsMenu : public Component, public NetworkCallbacks {
public:
    void Fields(FieldVisitor& fields) override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;

    // The live rows, in list order.
    std::vector<RoomListingCell*> Rows() const;

private:
    // The index of the first row showing room `name`, or -1.
    int IndexOf(const std::string& name) const;
    void Layout();

    Ref<Transform> _content;
    TemplateRef _cellPrefab;
    std::vector<Ref<RoomListingCell>> _listings;
};
