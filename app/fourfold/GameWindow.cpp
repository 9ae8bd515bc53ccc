#include "app/fourfold/GameWindow.h"

#include <SDL.h>

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/audio/AudioSystem.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/Device.h"
#include "platform/device/PngWriter.h"
#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlDeviceBackend.h"
#include "platform/sdl/SdlInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiRect.h"

namespace {

// The window steps the app at this fixed rate, whatever the display's.
constexpr float StepSeconds = 1.0f / 60.0f;
// At most this many steps per drawn frame, so a slow frame never snowballs.
constexpr int MaxStepsPerFrame = 4;
// Simulated seconds a scene takes to set itself up (heroes, score cells) before a capture.
constexpr double SceneSetUpSeconds = 0.3;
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

bool AnyFieldFocused(Scene& scene) {
    for (const InputField* field : scene.FindObjectsOfType<InputField>()) {
        if (field->IsFocused()) {
            return true;
        }
    }
    return false;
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
    SceneRenderer renderer(target->Renderer(), assets / "fonts");

    HeadlessRunner::Options match = _options.Match;
    match.FrameTime = StepSeconds;
    match.UseAutopilot = _options.Autopilot;
    HeadlessRunner runner(match);
    App& app = runner.GetApp();

    auto ownInput = std::make_unique<SdlInputSource>();
    SdlInputSource& input = *ownInput;
    if (!_options.Autopilot) {
        Input::Install(app).SetSource(std::move(ownInput));
    }
    bool confirmQuit = false;
    bool over = false;
    auto drawFrame = [&] {
        renderer.Draw(app);
        const SDL_Point output = target->OutputSize();
        input.SetView(renderer.View(), output);
        if (!_options.Autopilot) {
            DrawTouchControls(renderer, input.Touch());
        }
        if (confirmQuit) {
            DrawBanner(renderer, "Leave the match?", "Esc: leave    any other key: play on");
        } else if (over && !_options.Autopilot) {
            DrawBanner(renderer, "Match over", "Esc or close the window to quit");
        }
    };
    {
        App::Scope scope(app);
        app.Install(std::make_unique<AudioSystem>(
            app, MixerAudioBackend::CreateOrSilent(assets / "audio")));
        if (Preferences* prefs = app.Find<Preferences>()) {
            app.Install(std::make_unique<Device>(*prefs, std::make_unique<SdlDeviceBackend>([&] {
                drawFrame();
                return target->ReadPixels();
            })));
        }
    }
    if (!runner.Start(&out)) {
        out << "fourfold: the match did not start: " << runner.GetReport().End << "\n";
        return 1;
    }

    const bool capturing = !_options.CaptureFolder.empty();
    const double captureEvery = std::max(0.1f, _options.CaptureEvery);
    double nextCapture = 0.0;
    int captured = 0;
    std::string capturedScene;
    int screenshots = 0;
    bool quit = false;
    Uint32 overTicks = 0;
    double overAt = 0.0;
    double sceneCaptureAt = -1.0;
    Uint64 last = SDL_GetPerformanceCounter();
    double backlog = 0.0;
    bool textInput = false;
    while (!quit) {
        const Uint32 frameStart = SDL_GetTicks();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                quit = true;
            }
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                const SDL_Keycode key = event.key.keysym.sym;
                App::Scope scope(app);
                if (key == SDLK_ESCAPE) {
                    quit = confirmQuit || over;
                    confirmQuit = !confirmQuit;
                    continue;  // the game does not see the key that asks to leave
                }
                if (confirmQuit) {
                    confirmQuit = false;
                    continue;
                }
                if (key == SDLK_s && !AnyFieldFocused(app.GetScene())) {
                    const std::string name =
                        fmt::format("screenshots/fourfold-{}.png", ++screenshots);
                    if (Device::Of(app).CaptureScreenshot(name)) {
                        Log::Info("Screenshot saved: {}",
                                  (Device::Of(app).DataFolder() / name).string());
                    }
                }
                if (!_options.Autopilot && key == SDLK_RETURN && !AnyFieldFocused(app.GetScene())) {
                    if (Button* button = TopButton(app.GetScene())) {
                        button->Press();
                    }
                }
            }
            if (event.type == SDL_CONTROLLERBUTTONDOWN && !_options.Autopilot &&
                event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                App::Scope scope(app);
                if (Button* button = TopButton(app.GetScene())) {
                    button->Press();
                }
            }
            input.HandleEvent(event);
        }

        // Fixed steps: paced by the clock in play; one step per frame while capturing, so the
        // captured frames do not depend on the machine's speed.
        const Uint64 now = SDL_GetPerformanceCounter();
        backlog +=
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        int steps = capturing ? 1 : 0;
        if (!capturing) {
            backlog = std::min(backlog, 0.25);
            while (backlog >= StepSeconds && steps < MaxStepsPerFrame) {
                backlog -= StepSeconds;
                ++steps;
            }
        }
        for (int i = 0; i < steps && !confirmQuit; ++i) {
            if (over) {
                runner.Step();  // the result scene stays live
            } else {
                over = !runner.Advance();
            }
        }
        const double simNow = app.GetTimeState().UnscaledNow;
        if (over && overTicks == 0) {
            overTicks = std::max<Uint32>(1, SDL_GetTicks());
            overAt = simNow;
        }

        {
            App::Scope scope(app);
            const bool wantText = AnyFieldFocused(app.GetScene());
            if (wantText != textInput) {
                textInput = wantText;
                wantText ? SDL_StartTextInput() : SDL_StopTextInput();
            }
        }
        drawFrame();
        // While capturing: every so many seconds, each scene once it is set up, and the
        // result a moment after the match ends, which ends the run.
        if (app.GetScene().Name() != capturedScene) {
            capturedScene = app.GetScene().Name();
            sceneCaptureAt = simNow + SceneSetUpSeconds;
        }
        const bool sceneDue = sceneCaptureAt >= 0.0 && simNow + 1e-6 >= sceneCaptureAt;
        const bool endDue = over && simNow + 1e-6 >= overAt + SceneSetUpSeconds * 3;
        if (capturing && (endDue || sceneDue || simNow + 1e-6 >= nextCapture)) {
            sceneCaptureAt = -1.0;
            const std::filesystem::path file = std::filesystem::path(_options.CaptureFolder) /
                                               fmt::format("frame-{:04}.png", captured);
            if (WritePng(file, target->ReadPixels())) {
                ++captured;
            }
            if (simNow + 1e-6 >= nextCapture) {
                nextCapture += captureEvery;
            }
            quit = quit || endDue;
        }
        target->Present();
        // The autopilot's run shows the result a moment, then ends.
        if (over && _options.Autopilot && !capturing && SDL_GetTicks() - overTicks > 2000) {
            quit = true;
        }
        const Uint32 spent = SDL_GetTicks() - frameStart;
        if (!capturing && spent < MinFrameMilliseconds) {
            SDL_Delay(MinFrameMilliseconds - spent);
        }
    }
    const HeadlessRunner::Report& report = runner.GetReport();
    if (capturing) {
        out << "Captured " << captured << " frames to " << _options.CaptureFolder << "\n";
    }
    if (!over) {
        out << "Left the match.\n";
        return 0;
    }
    out << "Match ended: " << report.End << "\n";
    return report.Finished() ? 0 : 1;
}
