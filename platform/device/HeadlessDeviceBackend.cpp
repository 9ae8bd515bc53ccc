/*
 * Supplies a fixed opaque picture, and a clock that follows real local time until SetFixedTicks is
 * called.
 */
#include "platform/device/HeadlessDeviceBackend.h"

#include "platform/device/LocalClock.h"

std::optional<ScreenImage> HeadlessDeviceBackend::CaptureScreen() {
    constexpr int side = 8;
    ScreenImage image{side, side, std::vector<uint8_t>(side * side * 4, 0x80)};
    // Alpha is byte 3 of each pixel.
    for (size_t alpha = 3; alpha < image.Rgba.size(); alpha += 4) {
        image.Rgba[alpha] = 0xff;
    }
    return image;
}

int64_t HeadlessDeviceBackend::LocalTicks() {
    return _fixedTicks ? *_fixedTicks : LocalClock::Now();
}
