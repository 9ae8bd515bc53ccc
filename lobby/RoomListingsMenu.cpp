/*
 * Keeps a scrolling list of rooms, one row per room name, and shows the part that fits in the
 * content box. OnEnable rebuilds the rows from the client's room list, and OnRoomListUpdate then
 * applies changes to them. The wheel, the keys and dragging end in ScrollBy, which moves `_first`,
 * the index of the top row shown. Layout must run after a change to the rows or to `_first`: it
 * brings `_first` back into range, switches rows on or off and places the visible ones.
 */
#include "lobby/RoomListingsMenu.h"

#include <algorithm>
#include <cmath>

#include "lobby/KickedRooms.h"
#include "lobby/RoomListingCell.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"

namespace {

// The height of a row whose template has no box of its own.
constexpr float DefaultRowHeight = 64.0f;

UiRect* RectOf(Transform* transform) {
    return transform != nullptr ? transform->GetGameObject().GetComponent<UiRect>() : nullptr;
}

// Walks up from the object to the root. The ancestor itself counts, and a null object or a null
// ancestor gives false.
bool IsUnder(const GameObject* object, const Transform* ancestor) {
    for (const Transform* up = object != nullptr ? &object->GetTransform() : nullptr; up != nullptr;
         up = up->Parent()) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void RoomListingsMenu::Fields(FieldVisitor& fields) {
    fields("_content", _content);
    fields("_cellPrefab", _cellPrefab);
}

void RoomListingsMenu::OnEnable() {
    while (!_listings.empty()) {
        Remove(static_cast<int>(_listings.size()) - 1);
    }
    _first = 0;
    if (const NetworkClient* client = Network::Client()) {
        for (const auto& [name, entry] : client->RoomList()) {
            if (!entry.Removed) {
                Show(entry);
            }
        }
    }
    Layout();
}

void RoomListingsMenu::Update() {
    int rows = 0;
    const float wheel = Input::GetScrollDelta();
    const UiRect* box = RectOf(_content.Get());
    if (wheel != 0.0f && box != nullptr && box->ScreenBox().Contains(Input::GetPointerPosition())) {
        // A positive wheel value scrolls towards the first row: 2.0 gives -2 rows.
        rows -= static_cast<int>(std::lround(wheel));
    }
    // A page is one row less than fits, so that one row stays in view: with 5 rows visible it
    // moves 4. It is at least 1.
    const int page = std::max(1, RowsThatFit() - 1);
    rows += UiEvents::GetHotKeyDown(KeyCode::DownArrow) ? 1 : 0;
    rows -= UiEvents::GetHotKeyDown(KeyCode::UpArrow) ? 1 : 0;
    rows += UiEvents::GetHotKeyDown(KeyCode::PageDown) ? page : 0;
    rows -= UiEvents::GetHotKeyDown(KeyCode::PageUp) ? page : 0;
    if (rows != 0) {
        ScrollBy(rows);
    }
}

void RoomListingsMenu::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    for (const RoomInfo& entry : rooms) {
        if (entry.Removed) {
            // The room is gone, so its name is forgotten here; a later room with the same name can
            // then be listed.
            KickedRooms::Forget(entry.Name);
            if (const int index = IndexOf(entry.Name); index >= 0) {
                Remove(index);
            }
            continue;
        }
        Show(entry);
    }
    Layout();
}

void RoomListingsMenu::OnPointerDrag(const PointerEventData& event) {
    const UiRect* box = RectOf(_content.Get());
    if (Input::GetPointerDown()) {
        // A drag scrolls the list only when it starts on the list.
        _dragging = box != nullptr && IsUnder(event.Hit, _content.Get());
        _dragStartY = event.Position.y;
        _dragStartFirst = _first;
    }
    if (!_dragging || box == nullptr || box->Size().y <= 0.0f) {
        return;
    }
    // The row height is in box units, the pointer in screen units. With a 64-unit row in a
    // 640-unit box that covers 320 on screen, a row takes 32, and dragging from y 300 to 204
    // scrolls 3 rows.
    const float pointsPerRow = RowHeight() * box->ScreenBox().Size.y / box->Size().y;
    if (pointsPerRow <= 0.0f) {
        return;
    }
    const int moved =
        static_cast<int>(std::lround((_dragStartY - event.Position.y) / pointsPerRow));
    // The target counts from the top row at the start of the drag, so repeated events do not add
    // up: start 3, moved 2 and `_first` at 4 scroll by 1.
    ScrollBy(_dragStartFirst + moved - _first);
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

void RoomListingsMenu::ScrollBy(int rows) {
    _first += rows;
    Layout();
}

int RoomListingsMenu::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < _listings.size(); ++i) {
        if (const RoomListingCell* row = _listings[i].Get();
            row != nullptr && row->Room().Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RoomListingsMenu::Show(const RoomInfo& entry) {
    if (KickedRooms::Contains(entry.Name)) {
        return;
    }
    if (const int index = IndexOf(entry.Name); index >= 0) {
        // IndexOf returns only live rows, so this reference needs no null check.
        _listings[static_cast<size_t>(index)]->SetRoomInfo(entry);
        return;
    }
    Transform* parent = _content ? _content.Get() : &GetTransform();
    GameObject* object = GetApp().Instantiate(_cellPrefab.Name, parent->Position());
    RoomListingCell* row = object != nullptr ? object->GetComponent<RoomListingCell>() : nullptr;
    if (row == nullptr) {
        Log::Error("RoomListingsMenu: template \"{}\" made no RoomListingCell", _cellPrefab.Name);
        if (object != nullptr) {
            object->Destroy();
        }
        return;
    }
    object->GetTransform().SetParent(parent);
    row->SetRoomInfo(entry);
    _listings.emplace_back(row);
}

void RoomListingsMenu::Remove(int index) {
    if (RoomListingCell* row = _listings[static_cast<size_t>(index)].Get()) {
        row->GetGameObject().Destroy();
    }
    _listings.erase(_listings.begin() + index);
}

float RoomListingsMenu::RowHeight() const {
    for (const Ref<RoomListingCell>& row : _listings) {
        if (const RoomListingCell* cell = row.Get()) {
            if (const auto* rect = cell->GetGameObject().GetComponent<UiRect>()) {
                return rect->Size().y > 0.0f ? rect->Size().y : DefaultRowHeight;
            }
        }
    }
    return DefaultRowHeight;
}

int RoomListingsMenu::RowsThatFit() const {
    const UiRect* box = RectOf(_content.Get());
    if (box == nullptr) {
        // Without a box all rows count as fitting, so Layout holds `_first` at 0 and shows them
        // all.
        return static_cast<int>(_listings.size());
    }
    // The small addition keeps float rounding from losing a row when the quotient lands just under
    // a whole number.
    return std::max(1, static_cast<int>(std::floor(box->Size().y / RowHeight() + 1e-4f)));
}

void RoomListingsMenu::Layout() {
    const int count = static_cast<int>(_listings.size());
    const int fit = RowsThatFit();
    // With 10 rows and room for 4, `_first` stays within 0 to 6; when all rows fit it is 0.
    _first = std::clamp(_first, 0, std::max(0, count - fit));
    const float height = RowHeight();
    for (int i = 0; i < count; ++i) {
        RoomListingCell* row = _listings[static_cast<size_t>(i)].Get();
        if (row == nullptr) {
            continue;
        }
        GameObject& object = row->GetGameObject();
        const bool shown = i >= _first && i < _first + fit;
        object.SetActive(shown);
        if (auto* rect = object.GetComponent<UiRect>(); rect != nullptr && shown) {
            rect->SetAnchor({0.5f, 0.0f});
            // Counted from the top row shown, plus half a row: at height 64 the second visible row
            // gets 1.5 * 64 = 96.
            rect->SetPosition({0.0f, (static_cast<float>(i - _first) + 0.5f) * height});
        }
    }
}
