/*
 * Turns the pointer's state into press, drag and click calls on UI components and feeds typing to
 * the focused text field. Update works through a frame in a fixed order: press, drag, release,
 * typing. Press finds the topmost target with Raycast and stores handles for the objects involved;
 * later frames and Release resolve those handles again, and a handler object that no longer
 * resolves gets no call. HandlerObject does the bubbling, while Send delivers to the enabled
 * handlers of one object.
 */
#include "platform/ui/UiEvents.h"

#include <memory>
#include <vector>

#include "platform/engine/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiRect.h"

namespace {

GameObject* ParentOf(GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

// The enabled handlers of kind H on `object`.
template <class H>
std::vector<H*> HandlersOn(GameObject& object) {
    std::vector<H*> handlers;
    for (const auto& component : object.Components()) {
        // The handler interfaces do not derive from Component, so this casts sideways through the
        // component's actual class. A disabled handler is left out; with no other on this object,
        // the event bubbles on to a parent.
        if (auto* handler = dynamic_cast<H*>(component.get());
            handler != nullptr && component->IsActiveAndEnabled()) {
            handlers.push_back(handler);
        }
    }
    return handlers;
}

// The first object from `hit` up its parents with an enabled handler of kind H, or nullptr.
template <class H>
GameObject* HandlerObject(GameObject* hit) {
    for (GameObject* object = hit; object != nullptr; object = ParentOf(*object)) {
        if (!HandlersOn<H>(*object).empty()) {
            return object;
        }
    }
    return nullptr;
}

template <class H, class F>
void Send(GameObject* object, F&& deliver) {
    if (object == nullptr) {
        return;
    }
    for (H* handler : HandlersOn<H>(*object)) {
        deliver(*handler);
    }
}

}  // namespace

bool UiEvents::Typing(App& app) {
    for (const InputField* field : app.GetScene().FindObjectsOfType<InputField>()) {
        if (field->IsFocused()) {
            return true;
        }
    }
    return false;
}

bool UiEvents::GetHotKeyDown(KeyCode key) {
    App* app = App::Current();
    // The key test comes before Typing, which searches the scene, so that search runs only in
    // frames when the key went down.
    return app != nullptr && Input::GetKeyDown(key) && !Typing(*app);
}

UiEvents& UiEvents::Install(App& app) {
    if (UiEvents* existing = app.Find<UiEvents>()) {
        return *existing;
    }
    Input& input = Input::Install(app);
    UiEvents& events = app.Install(std::make_unique<UiEvents>(app, input));
    app.AddSystem(App::Phase::Input, [&events](float) { events.Update(); });
    return events;
}

GameObject* UiEvents::Raycast(const Scene& scene, Vector2 screen) {
    GameObject* top = nullptr;
    for (GameObject* object : Canvas::DrawOrder(scene)) {
        const UiRect* rect = object->GetComponent<UiRect>();
        if (rect == nullptr || !rect->ScreenBox().Contains(screen)) {
            continue;
        }
        for (const Graphic* graphic : object->GetComponents<Graphic>()) {
            if (graphic->RaycastTarget() && graphic->IsActiveAndEnabled()) {
                // Objects come back to front, so a later match replaces an earlier one; the break
                // ends only the search through this object's graphics.
                top = object;
                break;
            }
        }
    }
    return top;
}

void UiEvents::Update() {
    Vector2 position = _input->PointerPosition();
    if (_input->PointerDown()) {
        Press(position);
    }
    // Press has already set _dragged, so the drag handler is called in the press frame too;
    // running before Release gives it the release frame's position as well.
    if (GameObject* dragged = GameObject::FromHandle(_dragged)) {
        Send<PointerDragHandler>(dragged, [&](PointerDragHandler& h) {
            h.OnPointerDrag({position, GameObject::FromHandle(_pressHit)});
        });
    }
    if (_input->PointerUp()) {
        Release(position);
    }
    if (GameObject* focused = GameObject::FromHandle(_focused)) {
        InputField* field = focused->GetComponent<InputField>();
        if (field != nullptr && field->IsFocused()) {
            field->ProcessTyping(*_input);
        } else {
            _focused = {};
        }
    }
}

void UiEvents::Press(Vector2 position) {
    GameObject* hit = Raycast(_app->GetScene(), position);
    _pressHit = hit != nullptr ? hit->GetHandle() : Handle{};
    MoveFocus(hit);
    GameObject* clicked = HandlerObject<PointerClickHandler>(hit);
    GameObject* dragged = HandlerObject<PointerDragHandler>(hit);
    _pressed = clicked != nullptr ? clicked->GetHandle() : Handle{};
    _dragged = dragged != nullptr ? dragged->GetHandle() : Handle{};
    Send<PointerDownHandler>(HandlerObject<PointerDownHandler>(hit), [&](PointerDownHandler& h) {
        h.OnPointerDown({position, hit});
    });
}

void UiEvents::Release(Vector2 position) {
    GameObject* pressed = GameObject::FromHandle(_pressed);
    _pressed = {};
    _dragged = {};
    if (pressed == nullptr) {
        return;
    }
    GameObject* hit = Raycast(_app->GetScene(), position);
    // Both ends are compared after bubbling: a press on a button's label and a release on its
    // background still make a click, since both lead to the same button object.
    if (HandlerObject<PointerClickHandler>(hit) == pressed) {
        Send<PointerClickHandler>(pressed, [&](PointerClickHandler& h) {
            h.OnPointerClick({position, hit});
        });
    }
}

void UiEvents::MoveFocus(GameObject* hit) {
    InputField* next = nullptr;
    for (GameObject* object = hit; object != nullptr && next == nullptr;
         object = ParentOf(*object)) {
        // The nearest input field ends the climb, operable or not; pressing an inoperable one
        // still ends the edit of another field below.
        next = object->GetComponent<InputField>();
    }
    GameObject* focusedObject = GameObject::FromHandle(_focused);
    InputField* focused =
        focusedObject != nullptr ? focusedObject->GetComponent<InputField>() : nullptr;
    if (focused == next) {
        return;
    }
    if (focused != nullptr) {
        // The old edit ends first, so its OnEndEdit listeners run before the next field gains
        // focus.
        focused->EndEdit();
    }
    _focused = {};
    if (next != nullptr && next->Operable()) {
        next->Focus();
        _focused = next->GetGameObject().GetHandle();
    }
}
