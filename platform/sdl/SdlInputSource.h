#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/input/InputSource.h"

// The window's input: SDL events turned into the app's axes, buttons, keys, pointer and
// typed text. Arrows and WASD, the game controller's left stick and d-pad, and the on-screen
// stick move "Horizontal"/"Vertical" (summed, clamped to -1..1); space, the controller's A and
// the on-screen button hold "JumpButton"; the left mouse button, or the first finger not on
// the on-screen controls, is the primary pointer. Controllers are opened as they are plugged
// in, through SDL's game-controller database. The on-screen controls exist while touch is in
// use (from a finger's touch until the mouse moves).
class SdlInputSource : public InputSource {
public:
    SdlInputSource() = default;
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Where the view lies in the output (pixels) and the output's size: pointer positions are
    // reported in view points.
    void SetView(SDL_Rect view, SDL_Point output);
    // Takes one SDL event; events of no interest are ignored.
    void HandleEvent(const SDL_Event& event);
    void Poll(uint64_t frame, std::vector<InputEvent>& events) override;

    // The on-screen controls in view points, while touch is in use.
    struct TouchControls {
        bool Visible = false;
        Vector2 StickCentre;
        float StickRadius = 0.0f;
        Vector2 Knob;  // the stick's knob
        Vector2 JumpCentre;
        float JumpRadius = 0.0f;
        bool JumpHeld = false;
    };
    TouchControls Touch() const;

    // The game's key for an SDL key, or KeyCode::None.
    static KeyCode KeyOf(SDL_Keycode key);
    // Left stick values inside this magnitude read as zero.
    static constexpr float StickDeadZone = 0.25f;

private:
    // Who holds the jump button.
    enum JumpHolder : unsigned { JumpKey = 1, JumpPad = 2, JumpTouch = 4 };

    void Key(const SDL_KeyboardEvent& key);
    void Finger(const SDL_TouchFingerEvent& finger);
    void Controller(const SDL_Event& event);
    void SetJump(unsigned holder, bool held);
    void Pointer(InputEvent::Kind kind, Vector2 position);
    // Sends the axes when their summed values changed.
    void UpdateAxes();
    Vector2 ToView(float windowX, float windowY) const;
    Vector2 FingerToView(float x, float y) const;

    std::vector<InputEvent> _queue;
    SDL_Rect _view{0, 0, 1280, 720};
    SDL_Point _output{1280, 720};
    // Keyboard directions, d-pad directions, left stick and on-screen stick.
    bool _left = false, _right = false, _up = false, _down = false;
    bool _padLeft = false, _padRight = false, _padUp = false, _padDown = false;
    Vector2 _stick;
    Vector2 _touchStick;
    Vector2 _sentAxes;
    unsigned _jump = 0;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
    bool _touchMode = false;
    // Fingers by id: the pointer finger, the on-screen stick's and the jump button's.
    SDL_FingerID _pointerFinger = -1;
    SDL_FingerID _stickFinger = -1;
    SDL_FingerID _jumpFinger = -1;
};
