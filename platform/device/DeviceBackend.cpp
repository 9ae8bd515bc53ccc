#include "platform/device/DeviceBackend.h"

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
    return "Unknown";
}
