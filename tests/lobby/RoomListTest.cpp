#include <functional>
#include <string>
#include <vector>

#include "lobby/GameConnectionMenuController.h"
#include "lobby/RoomListingCell.h"
#include "lobby/RoomListingsMenu.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvents.h"
#include "tests/lobby/MenuFixture.h"

namespace {

constexpr const char* List = "Canvas/JoinPanel/RoomList";

class RoomListTest : public MenuFixture {
protected:
    RoomListingsMenu& Menu(App& app) {
        return *Find(app, JoinPanel)->GetComponent<RoomListingsMenu>();
    }
    static std::vector<RoomInfo> Rooms(int count) {
        std::vector<RoomInfo> rooms;
        for (int i = 0; i < count; ++i) {
            rooms.push_back({std::to_string(1000 + i), 1, 4});
        }
        return rooms;
    }
    static std::vector<RoomInfo> Removed(int count) {
        std::vector<RoomInfo> rooms = Rooms(count);
        for (RoomInfo& room : rooms) {
            room.Removed = true;
        }
        return rooms;
    }
    static bool Under(const GameObject& object, const GameObject& ancestor) {
        for (const Transform* up = &object.GetTransform(); up != nullptr; up = up->Parent()) {
            if (up == &ancestor.GetTransform()) {
                return true;
            }
        }
        return false;
    }
    static UiBox BoxOf(GameObject& object) { return object.GetComponent<UiRect>()->ScreenBox(); }
    static bool Inside(const UiBox& inner, const UiBox& outer) {
        const float slack = 0.01f;
        return inner.Min.x >= outer.Min.x - slack && inner.Min.y >= outer.Min.y - slack &&
               inner.Min.x + inner.Size.x <= outer.Min.x + outer.Size.x + slack &&
               inner.Min.y + inner.Size.y <= outer.Min.y + outer.Size.y + slack;
    }
};

// With 0, 1, 8 and 50 rooms, at several window sizes, every control of the menu is hit where
// it shows (no row lies over one), every shown row lies inside the list's own box, and the
// hidden rows are reached by scrolling: the wheel over the list, the keys and a drag.
TEST_F(RoomListTest, RowsStayInTheirBoxAndScrollWithoutCoveringAnyControl) {
    App& app = AddClient("lister");
    LogIn(app, "Lister");
    const Vector2 sizes[] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {1024, 768}};
    for (const int count : {0, 1, 8, 50}) {
        for (const Vector2 size : sizes) {
            App::Scope scope(app);
            Screen::Of(app).Resize(size);
            Find(app, JoinPanel)->SetActive(false);
            Find(app, JoinPanel)->SetActive(true);
            RoomListingsMenu& menu = Menu(app);
            menu.OnRoomListUpdate(Rooms(count));
            const std::string where = std::to_string(count) + " rooms at " +
                                      std::to_string(static_cast<int>(size.x)) + "x" +
                                      std::to_string(static_cast<int>(size.y));
            ASSERT_EQ(menu.Rows().size(), static_cast<size_t>(count)) << where;
            const UiBox list = BoxOf(*Find(app, List));
            int shown = 0;
            for (RoomListingCell* row : menu.Rows()) {
                if (row->GetGameObject().ActiveInHierarchy()) {
                    ++shown;
                    EXPECT_TRUE(Inside(BoxOf(row->GetGameObject()), list))
                        << where << ", room " << row->Room().Name;
                }
            }
            EXPECT_EQ(shown, std::min(count, 4)) << where;
            for (Selectable* control : app.GetScene().FindObjectsOfType<Selectable>()) {
                GameObject& object = control->GetGameObject();
                if (!object.ActiveInHierarchy() || Under(object, *Find(app, List))) {
                    continue;
                }
                const UiBox box = BoxOf(object);
                EXPECT_EQ(UiEvents::Raycast(app.GetScene(), box.Min + box.Size * 0.5f), &object)
                    << where << ": " << object.Name() << " is covered";
            }
            // The last room is reached and shown inside the box; scrolling back shows the first.
            menu.ScrollBy(count);
            if (count > 0) {
                GameObject& last = menu.Rows().back()->GetGameObject();
                EXPECT_TRUE(last.ActiveInHierarchy()) << where;
                EXPECT_TRUE(Inside(BoxOf(last), list)) << where;
            }
            menu.ScrollBy(-count);
            EXPECT_EQ(menu.FirstShown(), 0) << where;
            menu.OnRoomListUpdate(Removed(count));
        }
    }
}

// The person scrolls a long list with the wheel over it, the arrow and page keys, and a drag
// that starts on it; the wheel elsewhere leaves it.
TEST_F(RoomListTest, WheelKeysAndDragScrollTheList) {
    App& app = AddClient("scroller");
    LogIn(app, "Scroller");
    {
        App::Scope scope(app);
        Menu(app).OnRoomListUpdate(Rooms(20));
    }
    ScriptedInput& input = GameSimulation::InputOf(app);
    const UiBox list = BoxOf(*Find(app, List));
    const Vector2 centre = list.Min + list.Size * 0.5f;
    struct Step {
        const char* What;
        std::function<void()> Act;
        int First;
    };
    const Step steps[] = {
        {"wheel elsewhere",
         [&] {
             input.MovePointer({2, 2});
             input.Scroll(-3);
         },
         0},
        {"wheel down over the list",
         [&] {
             input.MovePointer(centre);
             input.Scroll(-3);
         },
         3},
        {"wheel up", [&] { input.Scroll(1); }, 2},
        {"down arrow", [&] { input.TapKey(KeyCode::DownArrow); }, 3},
        {"page down", [&] { input.TapKey(KeyCode::PageDown); }, 6},
        {"page up", [&] { input.TapKey(KeyCode::PageUp); }, 3},
        {"up arrow", [&] { input.TapKey(KeyCode::UpArrow); }, 2},
        {"far down", [&] { input.Scroll(-100); }, 16},
    };
    for (const Step& step : steps) {
        step.Act();
        Run(3 * Frame);
        EXPECT_EQ(Menu(app).FirstShown(), step.First) << step.What;
    }
    // Dragging the list down by two rows' height shows two rows earlier.
    const float row = list.Size.y / 4.0f;
    input.PressPointer(centre);
    Run(Frame);
    input.MovePointer(centre + Vector2{0, 2 * row});
    Run(Frame);
    input.ReleasePointer(centre + Vector2{0, 2 * row});
    Run(2 * Frame);
    EXPECT_EQ(Menu(app).FirstShown(), 14);
}

// The list is fresh whenever it shows: a room that went away while the panel was hidden has
// no row when it shows again, and a room that came meanwhile has one.
TEST_F(RoomListTest, ListIsFreshWhenItShowsAgain) {
    App& host = AddClient("host");
    App& other = AddClient("other");
    App& lister = AddClient("lister");
    for (App* app : {&host, &other, &lister}) {
        LogIn(*app, app->Name());
    }
    auto names = [&] {
        std::vector<std::string> out;
        for (RoomListingCell* row : Menu(lister).Rows()) {
            out.push_back(row->Room().Name);
        }
        return out;
    };
    {
        App::Scope scope(host);
        Client(host).CreateRoom("4821", GameConnectionMenuController::GenerateRoomOptions());
    }
    ASSERT_TRUE(RunUntil([&] { return names() == std::vector<std::string>{"4821"}; }));
    Find(lister, JoinPanel)->SetActive(false);
    {
        App::Scope scope(host);
        Client(host).LeaveRoom();
    }
    {
        App::Scope scope(other);
        Client(other).CreateRoom("5932", GameConnectionMenuController::GenerateRoomOptions());
    }
    Run(30 * Frame);
    {
        App::Scope scope(lister);
        Find(lister, JoinPanel)->SetActive(true);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"5932"});
}

}  // namespace
