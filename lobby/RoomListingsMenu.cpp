/*
 * Applies room-list changes to a column of rows. Each entry is looked up by name through IndexOf,
 * and its row is then destroyed, refilled or created; Layout runs once after the loop instead of
 * once per entry. Rows stay in order of arrival, because new ones are appended and an update keeps
 * its place.
 */
#include "lobby/RoomListingsMenu.h"

#include "lobby/RoomListingCell.h"
#include "match/UiColumn.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"

void RoomListingsMenu::Fields(FieldVisitor& fields) {
    fields("_content", _content);
    fields("_cellPrefab", _cellPrefab);
}

void RoomListingsMenu::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    for (const RoomInfo& entry : rooms) {
        const int index = IndexOf(entry.Name);
        // Removal is decided before anything else, so a removed room that has no row is passed
        // over instead of being given one.
        if (entry.Removed) {
            if (index >= 0) {
                if (RoomListingCell* row = _listings[static_cast<size_t>(index)].Get()) {
                    row->GetGameObject().Destroy();
                }
                // The reference is erased at once, so a later entry with the same name in this
                // notice creates a new row instead of finding the destroyed one.
                _listings.erase(_listings.begin() + index);
            }
            continue;
        }
        if (index >= 0) {
            // No null test is needed here, because IndexOf only returns the index of a row whose
            // reference resolves.
            _listings[static_cast<size_t>(index)]->SetRoomInfo(entry);
            continue;
        }
        Transform* parent = _content ? _content.Get() : &GetTransform();
        GameObject* object = GetApp().Instantiate(_cellPrefab.Name, parent->Position());
        RoomListingCell* row =
            object != nullptr ? object->GetComponent<RoomListingCell>() : nullptr;
        if (row == nullptr) {
            Log::Error("RoomListingsMenu: template \"{}\" made no RoomListingCell",
                       _cellPrefab.Name);
            if (object != nullptr) {
                object->Destroy();
            }
            return;
        }
        object->GetTransform().SetParent(parent);
        // This stores the name that IndexOf compares, so the next notice about the same room finds
        // this row.
        row->SetRoomInfo(entry);
        _listings.emplace_back(row);
    }
    Layout();
}

std::vector<RoomListingCell*> RoomListingsMenu::Rows() const {
    std::vector<RoomListingCell*> rows;
    for (const Ref<RoomListingCell>& row : _listings) {
        if (RoomListingCell* cell = row.Get()) {
            rows.push_back(cell);
        }
    }
    return rows;
}

// Searches linearly by the name stored in each row. References that no longer resolve are skipped,
// so a room whose row is gone counts as not listed.
int RoomListingsMenu::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < _listings.size(); ++i) {
        if (const RoomListingCell* row = _listings[i].Get();
            row != nullptr && row->Room().Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RoomListingsMenu::Layout() {
    const int count = static_cast<int>(_listings.size());
    for (int i = 0; i < count; ++i) {
        if (RoomListingCell* row = _listings[static_cast<size_t>(i)].Get()) {
            PlaceInColumn(row->GetGameObject(), i, count);
        }
    }
}
