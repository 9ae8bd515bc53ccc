/*
 * Names the platform kinds and picks, at compile time, the kind the build targets.
 */
#include "platform/device/DeviceBackend.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

std::string_view PlatformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Headless:
            return "Headless";
        case PlatformKind::Linux:
            return "Linux";
        case PlatformKind::Windows:
            return "Windows";
        case PlatformKind::Mac:
            return "Mac";
        case PlatformKind::Android:
            return "Android";
        case PlatformKind::IOS:
            return "IOS";
    }
    // Reached only by a value outside the enum; a new kind needs its own case above.
    return "Unknown";
}

PlatformKind NativePlatformKind() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    // Tested before plain __APPLE__, which is defined for both iOS and Mac builds.
    return PlatformKind::IOS;
#elif defined(__APPLE__)
    return PlatformKind::Mac;
#elif defined(_WIN32)
    return PlatformKind::Windows;
#else
    return PlatformKind::Linux;
#endif
}
