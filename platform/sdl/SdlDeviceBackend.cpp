/*
 * Hands clipboard access to SDL and clock reads to LocalClock.
 */
#include "platform/sdl/SdlDeviceBackend.h"

#include <SDL.h>

#include <string>

#include "platform/device/LocalClock.h"

std::string SdlDeviceBackend::GetClipboard() {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    // SDL allocates this text for the caller, so free it once copied.
    SDL_free(text);
    return out;
}

void SdlDeviceBackend::SetClipboard(std::string_view text) {
    // A string_view may lack the terminating zero SDL needs.
    SDL_SetClipboardText(std::string(text).c_str());
}

int64_t SdlDeviceBackend::LocalTicks() {
    return LocalClock::Now();
}
