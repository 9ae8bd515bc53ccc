/*
 * Translates SDL events into InputEvents and holds them in a queue until Poll hands them over.
 * HandleEvent sorts events by device. The keyboard, finger and controller handlers store what is
 * held now, and both shared outputs are worked out from that state: UpdateAxes sums the
 * directions, and SetJump merges the jump holders, so several devices can act at once without
 * conflicting events. SetView must be given the current layout before pointer or finger events
 * arrive, because positions and on-screen hit tests are computed from it as each event is handled.
 */
#include "platform/sdl/SdlInputSource.h"

#include <algorithm>
#include <cmath>

namespace {

// The on-screen controls on the 1280 x 720 design: a stick at the bottom left, a jump button
// at the bottom right.
constexpr Vector2 StickAt{170.0f, 560.0f};
constexpr float StickRadiusAt = 110.0f;
constexpr Vector2 JumpAt{1120.0f, 580.0f};
constexpr float JumpRadiusAt = 85.0f;

InputEvent Event(InputEvent::Kind kind) {
    InputEvent event;
    event.Type = kind;
    return event;
}

InputEvent KeyEvent(bool down, KeyCode key) {
    InputEvent event = Event(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
    event.Key = key;
    return event;
}

float Clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

// Works on one axis at a time and does not rescale: 0.24 becomes 0, while 0.25 passes unchanged,
// so output jumps from 0 straight to 0.25.
float Dead(float v) {
    return std::abs(v) < SdlInputSource::StickDeadZone ? 0.0f : v;
}

}  // namespace

// Closes the controllers still plugged in. Removed ones were closed and erased in Controller, so
// none is closed twice.
SdlInputSource::~SdlInputSource() {
    for (auto& [id, controller] : _controllers) {
        SDL_GameControllerClose(controller);
    }
}

void SdlInputSource::SetView(SDL_Rect view, SDL_Point output) {
    _view = view;
    _output = output;
}

// Shifts the origin but neither scales nor clamps: with the view at x = 100, a window x of 90
// gives -10, so positions outside the view are still reported.
Vector2 SdlInputSource::ToView(float windowX, float windowY) const {
    return {windowX - static_cast<float>(_view.x), windowY - static_cast<float>(_view.y)};
}

// SDL gives finger positions as fractions of the window, so they are first scaled to the output
// size: 0.5 on a 1280 wide output is 640, before the view's origin is taken off.
Vector2 SdlInputSource::FingerToView(float x, float y) const {
    return ToView(x * static_cast<float>(_output.x), y * static_cast<float>(_output.y));
}

// Works out the layout afresh from the view on each call. Finger hit-tests against this same
// result, so what is drawn and what reacts cannot drift apart.
SdlInputSource::TouchControls SdlInputSource::Touch() const {
    // Scale follows the height alone, which keeps the controls round in a view of another shape.
    const float s = static_cast<float>(_view.h) / 720.0f;
    TouchControls controls;
    controls.Visible = _touchMode;
    controls.StickCentre = StickAt * s;
    controls.StickRadius = StickRadiusAt * s;
    // The 0.6 must match the divisor in Finger, so the knob travels as far as the finger did: 66
    // points at full tilt for a radius of 110. The y is negated because the stick's y points up
    // and the view's points down.
    controls.Knob = controls.StickCentre +
                    Vector2{_touchStick.x, -_touchStick.y} * (controls.StickRadius * 0.6f);
    controls.JumpCentre = JumpAt * s;
    // Replaces the scaled x to keep the button 160 design units from the right edge: in a 1600 x
    // 720 view it sits at 1440, not 1120.
    controls.JumpCentre.x = static_cast<float>(_view.w) - (1280.0f - JumpAt.x) * s;
    controls.JumpRadius = JumpRadiusAt * s;
    controls.JumpHeld = (_jump & JumpTouch) != 0;
    return controls;
}

// The three range cases add an offset to the first key of a run, so KeyCode must keep its letters,
// digits and F1 to F12 consecutive and in SDL's order.
KeyCode SdlInputSource::KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_PRINTSCREEN:
            return KeyCode::PrintScreen;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

void SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key);
            return;
        case SDL_TEXTINPUT:
            _queue.push_back(Event(InputEvent::Kind::Text));
            _queue.back().Text = event.text.text;
            return;
        case SDL_MOUSEWHEEL:
            _queue.push_back(Event(InputEvent::Kind::Scroll));
            // SDL reports reversed values when the wheel direction is flipped; negating them gives
            // the same sign on either setting.
            _queue.back().Value = static_cast<float>(
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            return;
        case SDL_MOUSEMOTION:
            // SDL can also send mouse events made up from touches. Letting them through would
            // report a finger twice and end touch mode while a finger is still moving.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _touchMode = false;
                Pointer(InputEvent::Kind::PointerMove, ToView(static_cast<float>(event.motion.x),
                                                              static_cast<float>(event.motion.y)));
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Pointer(
                    event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                      : InputEvent::Kind::PointerUp,
                    ToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // The reverse case: touches SDL makes up from the mouse are dropped, or a mouse click
            // would bring up the on-screen controls.
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                Finger(event.tfinger);
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Controller(event);
            return;
        default:
            return;
    }
}

void SdlInputSource::Key(const SDL_KeyboardEvent& key) {
    // Auto-repeat is dropped, so holding a key queues a single KeyDown.
    if (key.repeat != 0) {
        return;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const KeyCode code = KeyOf(key.keysym.sym);
    if (code != KeyCode::None) {
        _queue.push_back(KeyEvent(down, code));
    }
    switch (key.keysym.sym) {
        case SDLK_LEFT:
        case SDLK_a:
            _left = down;
            break;
        case SDLK_RIGHT:
        case SDLK_d:
            _right = down;
            break;
        case SDLK_UP:
        case SDLK_w:
            _up = down;
            break;
        case SDLK_DOWN:
        case SDLK_s:
            _down = down;
            break;
        case SDLK_SPACE:
            SetJump(JumpKey, down);
            return;
        default:
            return;
    }
    UpdateAxes();
}

// Gives a finger one role when it lands (stick, jump or pointer) and keeps it until the finger
// lifts, wherever it slides. An id of -1 marks a role as free; a finger that finds no free role is
// ignored.
void SdlInputSource::Finger(const SDL_TouchFingerEvent& finger) {
    _touchMode = true;
    const Vector2 at = FingerToView(finger.x, finger.y);
    const TouchControls controls = Touch();
    const SDL_FingerID id = finger.fingerId;
    if (finger.type == SDL_FINGERDOWN) {
        // The catch area is larger than the drawn stick, 143 points for a radius of 110. There is
        // no return here, unlike the other two roles, so the landing position already moves the
        // stick below.
        if (_stickFinger < 0 &&
            Vector2::Distance(at, controls.StickCentre) <= controls.StickRadius * 1.3f) {
            _stickFinger = id;
        } else if (_jumpFinger < 0 &&
                   Vector2::Distance(at, controls.JumpCentre) <= controls.JumpRadius * 1.2f) {
            _jumpFinger = id;
            SetJump(JumpTouch, true);
            return;
        } else if (_pointerFinger < 0) {
            _pointerFinger = id;
            Pointer(InputEvent::Kind::PointerDown, at);
            return;
        }
    }
    if (id == _stickFinger) {
        if (finger.type == SDL_FINGERUP) {
            _stickFinger = -1;
            _touchStick = {};
        } else {
            // Full tilt is reached at 0.6 of the radius: with radius 110, a finger 33 points to
            // the right gives 33 / 66 = 0.5.
            const Vector2 d = (at - controls.StickCentre) / (controls.StickRadius * 0.6f);
            Vector2 stick{Clamp1(d.x), Clamp1(-d.y)};
            // Clamping by axis leaves a square, so a diagonal is pulled back to the unit circle:
            // (1, 1) becomes about (0.71, 0.71).
            if (stick.Magnitude() > 1.0f) {
                stick = stick.Normalized();
            }
            _touchStick = {Dead(stick.x), Dead(stick.y)};
        }
        UpdateAxes();
    } else if (id == _jumpFinger && finger.type == SDL_FINGERUP) {
        _jumpFinger = -1;
        SetJump(JumpTouch, false);
    } else if (id == _pointerFinger) {
        if (finger.type == SDL_FINGERUP) {
            _pointerFinger = -1;
            Pointer(InputEvent::Kind::PointerUp, at);
        } else {
            Pointer(InputEvent::Kind::PointerMove, at);
        }
    }
}

void SdlInputSource::Controller(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                // On arrival `which` is a device index, but on removal it is an instance id, so
                // the map is keyed by instance id for the removal to find its entry.
                _controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = _controllers.find(event.cdevice.which); it != _controllers.end()) {
                SDL_GameControllerClose(it->second);
                _controllers.erase(it);
                // No release events can be counted on from an unplugged pad, so its stick, d-pad
                // and jump are let go here; otherwise the movement would go on.
                _stick = {};
                _padLeft = _padRight = _padUp = _padDown = false;
                SetJump(JumpPad, false);
                UpdateAxes();
            }
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's range is -32768 to 32767, so the lowest value lands just past -1 and needs the
            // clamp.
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                _stick.x = Dead(Clamp1(value));
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                _stick.y = Dead(Clamp1(-value));  // the stick's y points down
            } else {
                return;
            }
            UpdateAxes();
            return;
        }
        // HandleEvent passes on five event types, so just button down and button up get here.
        default: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    SetJump(JumpPad, down);
                    _queue.push_back(KeyEvent(down, KeyCode::Return));
                    return;
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK:
                    _queue.push_back(KeyEvent(down, KeyCode::Escape));
                    return;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    _padLeft = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    _padRight = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    _padUp = down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    _padDown = down;
                    break;
                default:
                    return;
            }
            UpdateAxes();
            return;
        }
    }
}

// Keeps one bit per holder and queues an event when the mask changes between empty and not empty.
// Key down gives 1 and ButtonDown; pad down gives 3 and nothing; key up gives 2 and nothing; pad
// up gives 0 and ButtonUp. Releasing a holder that was not holding does nothing.
void SdlInputSource::SetJump(unsigned holder, bool held) {
    const unsigned before = _jump;
    _jump = held ? (_jump | holder) : (_jump & ~holder);
    if ((before == 0) != (_jump == 0)) {
        _queue.push_back(
            Event(_jump != 0 ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp));
        _queue.back().Name = "JumpButton";
    }
}

void SdlInputSource::Pointer(InputEvent::Kind kind, Vector2 position) {
    _queue.push_back(Event(kind));
    _queue.back().Position = position;
}

void SdlInputSource::UpdateAxes() {
    auto dir = [](bool negative, bool positive) {
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    const Vector2 axes{
        Clamp1(dir(_left, _right) + dir(_padLeft, _padRight) + _stick.x + _touchStick.x),
        Clamp1(dir(_down, _up) + dir(_padDown, _padUp) + _stick.y + _touchStick.y)};
    auto send = [this](const char* name, float value) {
        _queue.push_back(Event(InputEvent::Kind::Axis));
        _queue.back().Name = name;
        _queue.back().Value = value;
    };
    if (axes.x != _sentAxes.x) {
        send("Horizontal", axes.x);
    }
    if (axes.y != _sentAxes.y) {
        send("Vertical", axes.y);
    }
    _sentAxes = axes;
}

// Appends to the caller's list in order of arrival, then empties the queue so that no event is
// delivered twice. The frame number is not used.
void SdlInputSource::Poll(uint64_t, std::vector<InputEvent>& events) {
    events.insert(events.end(), _queue.begin(), _queue.end());
    _queue.clear();
}
