/*
 * Gives each error value the spelling of its enumerator, with one overload per enum so that the
 * argument's type picks the table. The returned views point to string literals and stay valid for
 * the whole run. Without a default case, a compiler that warns about unhandled enumerators can
 * point out a new one.
 */
#include "platform/services/AdsListener.h"

std::string_view AdsErrorName(AdsInitError error) {
    switch (error) {
        case AdsInitError::Internal:
            return "Internal";
        case AdsInitError::InvalidArgument:
            return "InvalidArgument";
        case AdsInitError::AdBlocker:
            return "AdBlocker";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// "Internal" and "InvalidArgument" occur in all three enums, so a log line should also say which
// step failed.
std::string_view AdsErrorName(AdsLoadError error) {
    switch (error) {
        case AdsLoadError::Internal:
            return "Internal";
        case AdsLoadError::InitializeFailed:
            return "InitializeFailed";
        case AdsLoadError::NoFill:
            return "NoFill";
        case AdsLoadError::Timeout:
            return "Timeout";
        case AdsLoadError::InvalidArgument:
            return "InvalidArgument";
    }
    return "Unknown";
}

std::string_view AdsErrorName(AdsShowError error) {
    switch (error) {
        case AdsShowError::NotInitialized:
            return "NotInitialized";
        case AdsShowError::NotReady:
            return "NotReady";
        case AdsShowError::VideoPlayerError:
            return "VideoPlayerError";
        case AdsShowError::InvalidArgument:
            return "InvalidArgument";
        case AdsShowError::NoConnection:
            return "NoConnection";
        case AdsShowError::AlreadyShowing:
            return "AlreadyShowing";
        case AdsShowError::Internal:
            return "Internal";
    }
    return "Unknown";
}
