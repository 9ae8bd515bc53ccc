#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/SceneRenderer.h"

// An app with a camera (half height 5.625, so 1280 x 720 shows 20 x 11.25 units) drawn by the
// scene renderer into an offscreen surface; pixels are read back after Draw.
struct OffscreenFixture : ::testing::Test {
    App app{App::Options{"sdl", 1}};
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<SceneRenderer> renderer;
    std::optional<ScreenImage> image;

    void Open(int width, int height) {
        target = RenderTarget::Offscreen(width, height);
        ASSERT_NE(target, nullptr);
        const char* assets = std::getenv("FOURFOLD_ASSETS");
        renderer = std::make_unique<SceneRenderer>(
            target->Renderer(), std::filesystem::path(assets != nullptr ? assets : "") / "fonts");
    }

    void SetUp() override {
        Open(1280, 720);
        App::Scope scope(app);
        GameObject& camera = app.GetScene().CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        auto& component = camera.AddComponent<Camera>();
        component.SetOrthographicSize(5.625f);
        component.SetBackgroundColor(Background);
    }

    void Draw() {
        renderer->Draw(app);
        image = target->ReadPixels();
        ASSERT_TRUE(image.has_value());
    }

    // The pixel at (x, y) of the output.
    Color Pixel(int x, int y) const {
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(image->Width) + static_cast<size_t>(x)) *
            4;
        return {image->Rgba[at] / 255.0f, image->Rgba[at + 1] / 255.0f,
                image->Rgba[at + 2] / 255.0f, 1.0f};
    }
    Color Pixel(Vector2 p) const { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

    // Where a world point lands on the 1280 x 720 view.
    static Vector2 Project(Vector2 world) {
        return Camera::WorldToScreen(world, {0, 0}, 5.625f, {1280, 720});
    }

    static constexpr Color Background{0.1f, 0.1f, 0.1f, 1.0f};
};

// Whether two colours agree within `tolerance` in every channel.
inline bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
