#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"
#include "platform/ui/PointerHandlers.h"

class RoomListingCell;
class Transform;

// The list of rooms the lobby reports: one row (from the `_cellPrefab` template, under
// `_content`) per room name, updated from each room-list notice, which carries only the rooms
// that changed, and rebuilt from the client's whole list each time it shows, so it never keeps
// a room that went away meanwhile. Rooms the player was kicked from are left out.
//
// The rows stay inside the box of `_content`, the list's own place on the menu: as many whole
// rows as fit show, from the top, and the others are hidden; the wheel over the list, a drag
// that starts on it, the arrow keys and Page Up / Page Down scroll it.
class RoomListingsMenu : public Component, public NetworkCallbacks, public PointerDragHandler {
public:
    void Fields(FieldVisitor& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnPointerDrag(const PointerEventData& event) override;

    // The live rows, in list order, shown or scrolled away.
    std::vector<RoomListingCell*> Rows() const;
    // Scrolls by `rows` (positive: towards the end of the list), within the list.
    void ScrollBy(int rows);
    // The index of the first row shown.
    int FirstShown() const { return _first; }

private:
    // The index of the first row showing room `name`, or -1.
    int IndexOf(const std::string& name) const;
    // Adds a row for `entry`, or updates the one that shows its room.
    void Show(const RoomInfo& entry);
    void Remove(int index);
    void Layout();
    // Row height in canvas units and the rows that fit in the list's box.
    float RowHeight() const;
    int RowsThatFit() const;

    Ref<Transform> _content;
    TemplateRef _cellPrefab;
    std::vector<Ref<RoomListingCell>> _listings;
    int _first = 0;
    // The drag under way: where it started (screen y) and the first row shown then.
    bool _dragging = false;
    float _dragStartY = 0.0f;
    int _dragStartFirst = 0;
};
