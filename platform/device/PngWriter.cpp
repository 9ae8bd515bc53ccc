/*
 * Checks a picture's size against its pixel bytes, then lets stb encode it and gathers the output
 * in a string through a callback.
 */
#include "platform/device/PngWriter.h"

// Private copy of the encoder: its functions stay local to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
// At this limit a row is 65,536 bytes and a picture 1,073,741,824 bytes, which still fit in an
// int.
constexpr int maxSide = 16384;

// Appending keeps the bytes in order however many pieces stb delivers.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}
}  // namespace

std::optional<std::string> PngWriter::Encode(const ScreenImage& image) {
    if (image.Width <= 0 || image.Height <= 0 || image.Width > maxSide || image.Height > maxSide ||
        image.Rgba.size() !=
            static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 4) {
        return std::nullopt;
    }
    std::string png;
    if (stbi_write_png_to_func(Append, &png, image.Width, image.Height, 4, image.Rgba.data(),
                               image.Width * 4) == 0) {
        return std::nullopt;
    }
    return png;
}
