#pragma once

#include "platform/device/DeviceBackend.h"

// The device without a window: an in-memory clipboard, a small grey placeholder picture for
// screen captures, and the machine's local clock unless a fixed time is set (tests, seeded
// runs).
class HeadlessDeviceBackend : public DeviceBackend {
public:
    PlatformKind Kind() const override { return PlatformKind::Headless; }
    std::string GetClipboard() override { return _clipboard; }
    void SetClipboard(std::string_view text) override { _clipboard = text; }
    std::optional<ScreenImage> CaptureScreen() override;
    int64_t LocalTicks() override;

    // From now on the clock reads `ticks` (see LocalClock::FromDate).
    void SetFixedTicks(int64_t ticks) { _fixedTicks = ticks; }

private:
    std::string _clipboard;
    std::optional<int64_t> _fixedTicks;
};
