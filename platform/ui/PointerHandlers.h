#pragma once

#include "platform/engine/Vector2.h"

class GameObject;

// A pointer event as UI components receive it.
struct PointerEventData {
    // Where the pointer is, in screen points.
    Vector2 Position;
    // The topmost raycast target under the pointer when the event began (may be a child of the
    // receiving object), or nullptr.
    GameObject* Hit = nullptr;
};

// Pointer events go to the topmost raycast target under the pointer and bubble up its parents
// to the first object with an enabled component that handles that kind of event; every such
// component of that object receives it.

// Receives the pointer going down.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    // The pointer went down over this object (or a child without its own handler).
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Receives clicks: down and up over the same handling object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // The pointer went up over the object over which it went down.
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Receives the pointer's position while it is held after going down over this object.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    // Every frame from the press (included) until the release, wherever the pointer is.
    virtual void OnPointerDrag(const PointerEventData& event) = 0;
};
