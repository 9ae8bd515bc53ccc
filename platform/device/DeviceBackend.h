#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What kind of machine the game runs on.
enum class PlatformKind { Headless, Linux, Windows, Mac, Android, IOS };

// The kind's name for log lines ("Linux", "IOS", ...).
std::string_view PlatformKindName(PlatformKind kind);
// The kind of machine this build targets, for backends with a window.
PlatformKind NativePlatformKind();

// A picture of the screen: rows from the top, 4 bytes (RGBA) per pixel.
struct ScreenImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
};

// The machine-specific half of Device: a windowed backend talks to the window system and the
// renderer, the headless one keeps everything in memory.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // The machine kind this backend serves.
    virtual PlatformKind Kind() const = 0;
    // The clipboard's text ("" when empty or not text).
    virtual std::string GetClipboard() = 0;
    // Puts text on the clipboard.
    virtual void SetClipboard(std::string_view text) = 0;
    // The picture on screen now, or nullopt when none can be taken.
    virtual std::optional<ScreenImage> CaptureScreen() = 0;
    // The local time now in ticks (see LocalClock).
    virtual int64_t LocalTicks() = 0;
};
