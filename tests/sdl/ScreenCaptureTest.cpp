/*
 * Draws one coloured box offscreen, saves it through the device's screenshot call and decodes the
 * file again to compare pixels. The scene passes through the fixture's renderer and target, the
 * backend's callback, a PNG in a temporary folder and stb_image. STB_IMAGE_IMPLEMENTATION must be
 * defined ahead of the include, because it makes that header emit the decoder's function bodies.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/device/Device.h"
#include "platform/device/MemoryPreferences.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlDeviceBackend.h"
#include "tests/device/TempFolder.h"
#include "tests/sdl/SdlFixture.h"

namespace {

struct ScreenCaptureTest : OffscreenFixture {};

// The screen-capture service of the window writes the drawn pixels: the scene's colours at
// their places, in a PNG of the output's size.
TEST_F(ScreenCaptureTest, ScreenshotHoldsTheDrawnPixels) {
    const Color box{0.9f, 0.2f, 0.6f, 1.0f};
    {
        App::Scope scope(app);
        GameObject& object = app.GetScene().CreateObject("Box");
        object.GetTransform().SetPosition({3, 2, 0});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSize({2, 2});
        sprite.SetColor(box);
    }
    TempFolder folder;
    MemoryPreferences prefs;
    // The callback draws and then reads the target back, so the test needs no Draw call of its own
    // beforehand.
    Device device(prefs, std::make_unique<SdlDeviceBackend>([this] {
                      renderer->Draw(app);
                      return target->ReadPixels();
                  }),
                  folder.Path());
    ASSERT_TRUE(device.CaptureScreenshot("screenshots/shot.png"));

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb return three bytes a pixel whatever the file holds, which is why
    // at() strides by 3.
    unsigned char* pixels = stbi_load((folder.Path() / "screenshots/shot.png").string().c_str(),
                                      &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    auto at = [&](Vector2 p) {
        const size_t i = (static_cast<size_t>(p.y) * 1280 + static_cast<size_t>(p.x)) * 3;
        return Color{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, 1.0f};
    };
    EXPECT_TRUE(Near(at(Project({3, 2})), box)) << at(Project({3, 2}));
    EXPECT_TRUE(Near(at(Project({-3, -2})), Background));
    stbi_image_free(pixels);
}

}  // namespace
