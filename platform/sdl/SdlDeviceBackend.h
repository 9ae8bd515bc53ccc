#pragma once

#include <functional>

#include "platform/device/DeviceBackend.h"

// The device of the game window: the system clipboard through SDL, screen captures of the
// window's pixels (taken by `capture`, which draws the current frame and reads it back), and
// the machine's local clock.
class SdlDeviceBackend : public DeviceBackend {
public:
    using Capture = std::function<std::optional<ScreenImage>()>;
    explicit SdlDeviceBackend(Capture capture) : _capture(std::move(capture)) {}

    PlatformKind Kind() const override { return NativePlatformKind(); }
    std::string GetClipboard() override;
    void SetClipboard(std::string_view text) override;
    std::optional<ScreenImage> CaptureScreen() override { return _capture(); }
    int64_t LocalTicks() override;

private:
    Capture _capture;
};
