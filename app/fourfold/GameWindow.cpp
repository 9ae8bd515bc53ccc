#include "app/fourfold/GameWindow.h"

#include <SDL.h>

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "lobby/GameConnectionMenuController.h"
#include "lobby/MyScreenCapture.h"
#include "match/GameController.h"
#include "match/MatchPause.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/Device.h"
#include "platform/device/PngWriter.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/net/client/Network.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlDeviceBackend.h"
#include "platform/sdl/SdlInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRect.h"

namespace {

// The window steps the app at this fixed rate, whatever the display's.
constexpr float StepSeconds = 1.0f / 60.0f;
// At most this many steps per drawn frame, so a slow frame never snowballs.
constexpr int MaxStepsPerFrame = 4;
// Simulated seconds a scene takes to set itself up (heroes, score cells) before a capture,
// and a panel or pop-up within it (shown at once; a person's next click may come soon).
constexpr double SceneSetUpSeconds = 0.3;
constexpr double PanelSetUpSeconds = 0.1;
// Frames are not drawn faster than this when the display does not pace them (no vsync).
constexpr Uint32 MinFrameMilliseconds = 15;

// Owns SDL's video, events and game controllers for the window's lifetime.
class SdlSession {
public:
    SdlSession() {
        _ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool Ok() const { return _ok; }

private:
    bool _ok = false;
};

// The topmost operable button of the interface, which the confirm key (Return, the
// controller's A) presses; nullptr when none is on screen.
Button* TopButton(Scene& scene) {
    const std::vector<GameObject*> order = Canvas::DrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* button = (*it)->GetComponent<Button>();
        if (button != nullptr && button->Operable() && (*it)->GetComponent<UiRect>() != nullptr) {
            return button;
        }
    }
    return nullptr;
}

// The names of the interface's active panels and pop-ups (the objects one and two levels
// under a root canvas): a new value is a new screen.
std::string ScreenOf(const Scene& scene) {
    std::string screen = scene.Name();
    for (const GameObject* object : Canvas::DrawOrder(scene)) {
        int depth = 0;
        for (const Transform* up = object->GetTransform().Parent(); up != nullptr;
             up = up->Parent()) {
            ++depth;
        }
        if (depth == 1 || depth == 2) {
            screen += "/" + object->Name();
        }
    }
    return screen;
}

// A dimmed banner with a line of text across the middle of the view.
void DrawBanner(SceneRenderer& renderer, const std::string& heading, const std::string& line) {
    const SDL_Rect view = renderer.View();
    const float s = renderer.DesignScale();
    Painter& p = renderer.Shapes();
    p.FillRect({0, 0}, {static_cast<float>(view.w), static_cast<float>(view.h)},
               Hex(0x000000, 0.45f));
    const Vector2 size{760 * s, 190 * s};
    const Vector2 min{(static_cast<float>(view.w) - size.x) * 0.5f,
                      (static_cast<float>(view.h) - size.y) * 0.5f};
    p.FillRoundedRect(min, size, 12 * s, Hex(0x11151F, 0.95f));
    TextPainter& t = renderer.Texts();
    const int title = static_cast<int>(32 * s);
    const int body = static_cast<int>(22 * s);
    const Vector2 h = t.Measure(heading, title, true);
    t.Draw(heading, {min.x + (size.x - h.x) * 0.5f, min.y + 38 * s}, title, true, Hex(0xF5F7FA));
    const Vector2 b = t.Measure(line, body, false);
    t.Draw(line, {min.x + (size.x - b.x) * 0.5f, min.y + 112 * s}, body, false, Hex(0xA8B0C3));
}

void DrawTouchControls(SceneRenderer& renderer, const SdlInputSource::TouchControls& touch) {
    if (!touch.Visible) {
        return;
    }
    Painter& p = renderer.Shapes();
    p.FillEllipse(touch.StickCentre, {touch.StickRadius, touch.StickRadius}, Hex(0xFFFFFF, 0.12f));
    p.FillRing(touch.StickCentre, touch.StickRadius - 3, touch.StickRadius, Hex(0xFFFFFF, 0.35f));
    p.FillEllipse(touch.Knob, {touch.StickRadius * 0.4f, touch.StickRadius * 0.4f},
                  Hex(0xF5F7FA, 0.6f));
    p.FillEllipse(touch.JumpCentre, {touch.JumpRadius, touch.JumpRadius},
                  touch.JumpHeld ? Shade(Hex(0x30A46C, 0.8f), 0.85f) : Hex(0x30A46C, 0.6f));
    const int size = static_cast<int>(touch.JumpRadius * 0.38f);
    const Vector2 m = renderer.Texts().Measure("JUMP", size, true);
    renderer.Texts().Draw("JUMP", touch.JumpCentre - m * 0.5f, size, true, Hex(0xF5F7FA));
}

bool WritePng(const std::filesystem::path& path, const std::optional<ScreenImage>& image) {
    if (!image) {
        return false;
    }
    const std::optional<std::string> png = PngWriter::Encode(*image);
    return png && AtomicFile::Write(path, *png);
}

constexpr const char* MainMenuScene = "MainMenuScene";

// One run of the window: the main menu and the matches the person plays from it (or the
// autopilot's one match through the front-end pilot), with the window's own keys (leave,
// screenshot, confirm) and the captures.
class WindowSession {
public:
    WindowSession(const GameWindow::Options& options, RenderTarget& target,
                  const std::filesystem::path& assets, std::ostream& out)
        : _options(options),
          _target(target),
          _renderer(target.Renderer(), assets / "fonts"),
          _runner(MatchOptions(options)),
          _app(_runner.GetApp()),
          _out(out),
          _capturing(!options.CaptureFolder.empty()) {
        auto input = std::make_unique<SdlInputSource>();
        _input = input.get();
        _ownInput = std::move(input);
        if (!_options.Autopilot) {
            Input::Install(_app).SetSource(std::move(_ownInput));
        }
        App::Scope scope(_app);
        std::unique_ptr<AudioBackend> sound = MixerAudioBackend::CreateOrSilent(assets / "audio");
        if (dynamic_cast<SilentAudioBackend*>(sound.get()) != nullptr) {
            _out << "fourfold: no sound device; the game plays silently\n";
        }
        _app.Install(std::make_unique<AudioSystem>(_app, std::move(sound)));
        if (Preferences* prefs = _app.Find<Preferences>()) {
            _app.Install(
                std::make_unique<Device>(*prefs, std::make_unique<SdlDeviceBackend>([this] {
                    Draw();
                    return _target.ReadPixels();
                })));
        }
    }

    // Plays until the player quits or the autopilot's match is over; the exit code.
    int Run() {
        if (!_runner.Start(&_out)) {
            _out << "fourfold: the game did not start: " << _runner.GetReport().End << "\n";
            return 1;
        }
        Uint64 last = SDL_GetPerformanceCounter();
        while (!_quit) {
            const Uint32 frameStart = SDL_GetTicks();
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                Handle(event);
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            _backlog += static_cast<double>(now - last) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            Simulate();
            UpdateTextInput();
            Draw();
            Capture();
            _target.Present();
            // The autopilot's run shows the result a moment, then ends.
            if (_over && _options.Autopilot && !_capturing && SDL_GetTicks() - _overTicks > 2000) {
                _quit = true;
            }
            const Uint32 spent = SDL_GetTicks() - frameStart;
            if (!(_capturing && _options.Autopilot) && spent < MinFrameMilliseconds) {
                SDL_Delay(MinFrameMilliseconds - spent);
            }
        }
        return Finish();
    }

private:
    static HeadlessRunner::Options MatchOptions(const GameWindow::Options& options) {
        HeadlessRunner::Options match = options.Match;
        match.FrameTime = StepSeconds;
        match.UseAutopilot = options.Autopilot;
        // The window always opens on the main menu: the person plays it, or the front-end
        // pilot takes the chosen way (play with bots unless told otherwise).
        match.FrontEnd = match.FrontEnd.value_or(FrontEndPilot::Way::Bots);
        return match;
    }

    void Handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            _quit = true;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && Key(event.key.keysym.sym)) {
            return;  // the window's own key: the game does not see it
        }
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            const Uint8 button = event.cbutton.button;
            if (button == SDL_CONTROLLER_BUTTON_A) {
                Confirm();
            } else if (button == SDL_CONTROLLER_BUTTON_START ||
                       button == SDL_CONTROLLER_BUTTON_BACK) {
                Key(SDLK_ESCAPE);
                return;
            }
        }
        _input->HandleEvent(event);
    }

    // The keys the window handles; true when the key was the window's. Escape asks first:
    // in a room whether to leave it, elsewhere whether to quit; a second Escape does it, any
    // other key keeps playing. A focused text field keeps its keys (Escape ends its editing).
    bool Key(SDL_Keycode key) {
        App::Scope scope(_app);
        if (_confirm != Confirmation::None) {
            if (key == SDLK_ESCAPE && _confirm == Confirmation::LeaveRoom) {
                LeaveRoom();
            } else if (key == SDLK_ESCAPE) {
                _quit = true;
            }
            _confirm = Confirmation::None;
            return true;
        }
        if (UiEvents::Typing(_app)) {
            return false;
        }
        if (key == SDLK_ESCAPE) {
            _confirm = Network::InRoom() ? Confirmation::LeaveRoom : Confirmation::Quit;
            return true;
        }
        // The screenshot key (F12 or Print Screen, which no control uses); where the scene has
        // its own screen-capture component (the main menu), that one takes it, so one press
        // writes one file.
        if ((key == SDLK_F12 || key == SDLK_PRINTSCREEN) &&
            _app.GetScene().FindObjectOfType<MyScreenCapture>() == nullptr) {
            const std::string name = fmt::format("screenshots/fourfold-{}.png", ++_screenshots);
            if (Device::Of(_app).CaptureScreenshot(name)) {
                Log::Info("Screenshot saved: {}", (Device::Of(_app).DataFolder() / name).string());
            }
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            Confirm();
        }
        return false;
    }

    // Leaves the room: in the main menu its panels follow; from a match, back to the menu.
    void LeaveRoom() {
        Scene& scene = _app.GetScene();
        if (auto* game = scene.FindObjectOfType<GameController>()) {
            game->Leave();
            return;
        }
        GameConnectionMenuController::LeaveRoom();
        if (scene.Name() != MainMenuScene) {
            _app.LoadScene(MainMenuScene);
        }
    }

    // The confirm key (Return, the controller's A) presses the topmost button on screen.
    void Confirm() {
        if (_options.Autopilot) {
            return;
        }
        App::Scope scope(_app);
        if (Button* button = TopButton(_app.GetScene())) {
            button->Press();
        }
    }

    // Fixed steps: paced by the clock, except that the autopilot's captured run takes one step
    // per frame, so its frames do not depend on the machine's speed. The game goes on while
    // the leave question shows (a room's other members do not wait). The autopilot's run
    // watches its one match; a person's goes on from the result back to the menu.
    void Simulate() {
        const bool unpaced = _capturing && _options.Autopilot;
        int steps = unpaced ? 1 : 0;
        if (!unpaced) {
            _backlog = std::min(_backlog, 0.25);
            while (_backlog >= StepSeconds && steps < MaxStepsPerFrame) {
                _backlog -= StepSeconds;
                ++steps;
            }
        }
        for (int i = 0; i < steps; ++i) {
            if (_over || !_options.Autopilot) {
                _runner.Step();  // the result scene stays live
            } else {
                _over = !_runner.Advance();
            }
        }
        if (_over && _overTicks == 0) {
            _overTicks = std::max<Uint32>(1, SDL_GetTicks());
            _overAt = _app.GetTimeState().UnscaledNow;
        }
    }

    void UpdateTextInput() {
        App::Scope scope(_app);
        const bool wanted = UiEvents::Typing(_app);
        if (wanted != _textInput) {
            _textInput = wanted;
            wanted ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }

    void Draw() {
        _renderer.Draw(_app);
        _input->SetView(_renderer.View(), _target.OutputSize());
        if (!_options.Autopilot) {
            DrawTouchControls(_renderer, _input->Touch());
        }
        if (const MatchPause* pause = MatchPause::Of(_app); pause && pause->IsPaused()) {
            DrawBanner(_renderer, pause->Caption(), "The match goes on when everybody is back");
        }
        if (_confirm == Confirmation::LeaveRoom) {
            DrawBanner(_renderer, "Leave the room?", "Esc: leave    any other key: stay");
        } else if (_confirm == Confirmation::Quit) {
            DrawBanner(_renderer, "Quit Fourfold?", "Esc: quit    any other key: stay");
        }
    }

    // While capturing: every so many seconds, each screen (a scene, a panel, a pop-up) once it
    // is set up, and the result a moment after the match ends, which ends the autopilot's run.
    void Capture() {
        if (!_capturing) {
            return;
        }
        const double now = _app.GetTimeState().UnscaledNow;
        if (std::string screen = ScreenOf(_app.GetScene()); screen != _capturedScreen) {
            const bool newScene = _app.GetScene().Name() != _capturedScene;
            _capturedScene = _app.GetScene().Name();
            _capturedScreen = std::move(screen);
            _sceneCaptureAt = now + (newScene ? SceneSetUpSeconds : PanelSetUpSeconds);
        }
        const bool sceneDue = _sceneCaptureAt >= 0.0 && now + 1e-6 >= _sceneCaptureAt;
        const bool periodDue = now + 1e-6 >= _nextCapture;
        const bool endDue = _over && !_endCaptured && now + 1e-6 >= _overAt + SceneSetUpSeconds * 3;
        if (!(sceneDue || periodDue || endDue)) {
            return;
        }
        if (sceneDue) {
            _sceneCaptureAt = -1.0;
        }
        if (periodDue) {
            _nextCapture += std::max(0.1f, _options.CaptureEvery);
        }
        const std::filesystem::path file = std::filesystem::path(_options.CaptureFolder) /
                                           fmt::format("frame-{:04}.png", _captured);
        if (WritePng(file, _target.ReadPixels())) {
            ++_captured;
        }
        _endCaptured = _endCaptured || endDue;
        _quit = _quit || (endDue && _options.Autopilot);
    }

    int Finish() {
        if (_capturing) {
            _out << "Captured " << _captured << " frames to " << _options.CaptureFolder << "\n";
        }
        if (!_over) {
            _out << "Left the game.\n";
            return 0;
        }
        const HeadlessRunner::Report& report = _runner.GetReport();
        _out << "Match ended: " << report.End << "\n";
        return report.Finished() ? 0 : 1;
    }

    const GameWindow::Options& _options;
    RenderTarget& _target;
    SceneRenderer _renderer;
    HeadlessRunner _runner;
    App& _app;
    std::ostream& _out;
    const bool _capturing;
    std::unique_ptr<SdlInputSource> _ownInput;  // kept here while the autopilot plays
    SdlInputSource* _input = nullptr;
    enum class Confirmation { None, LeaveRoom, Quit };
    Confirmation _confirm = Confirmation::None;
    bool _over = false;
    bool _quit = false;
    bool _textInput = false;
    int _screenshots = 0;
    double _backlog = 0.0;
    Uint32 _overTicks = 0;
    double _overAt = 0.0;
    int _captured = 0;
    bool _endCaptured = false;
    std::string _capturedScene;
    std::string _capturedScreen;
    double _sceneCaptureAt = -1.0;
    double _nextCapture = 0.0;
};

}  // namespace

bool GameWindow::DisplayAvailable(std::string* why) {
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!ok && why != nullptr) {
        *why = SDL_GetError();
    }
    if (ok) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return ok;
}

int GameWindow::Run(std::ostream& out) {
    SdlSession sdl;
    if (!sdl.Ok()) {
        out << "fourfold: no display for the window: " << SDL_GetError() << "\n";
        return 1;
    }
    std::unique_ptr<RenderTarget> target = RenderTarget::OpenWindow(_options.Window);
    if (!target) {
        out << "fourfold: the window did not open: " << SDL_GetError() << "\n";
        return 1;
    }
    const std::filesystem::path assets =
        _options.Match.AssetRoot.empty() ? AssetDatabase::FindRoot() : _options.Match.AssetRoot;
    WindowSession session(_options, *target, assets, out);
    return session.Run();
}
