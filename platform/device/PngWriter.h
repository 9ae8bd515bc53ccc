#pragma once

#include <optional>
#include <string>

#include "platform/device/DeviceBackend.h"

// Encodes pictures as PNG files in memory.
class PngWriter {
public:
    // The PNG bytes of `image`, or nullopt when its size and pixel data do not agree.
    static std::optional<std::string> Encode(const ScreenImage& image);
};
