#pragma once

#include <string_view>

// Why the advertising service could not start.
enum class AdsInitError { Internal, InvalidArgument, AdBlocker };
// Why an advertisement could not be loaded.
enum class AdsLoadError { Internal, InitializeFailed, NoFill, Timeout, InvalidArgument };
// Why an advertisement could not be shown.
enum class AdsShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    Internal
};
// How a showing ended: watched to the end, or skipped by the player.
enum class AdsShowCompletion { Completed, Skipped };

// The names of the values above, for log lines ("NoFill").
std::string_view AdsErrorName(AdsInitError error);
std::string_view AdsErrorName(AdsLoadError error);
std::string_view AdsErrorName(AdsShowError error);

// Receives the notices of the advertising service. Every hook is optional. Notices arrive on
// the main thread during the app's frame, never inside the call that asked for them.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    // Initialize succeeded.
    virtual void OnAdsInitialized() {}
    // Initialize failed.
    virtual void OnAdsInitializationFailed(AdsInitError /*error*/, std::string_view /*message*/) {}
    // The placement is loaded and can be shown.
    virtual void OnAdLoaded(std::string_view /*placement*/) {}
    // The placement could not be loaded.
    virtual void OnAdLoadFailed(std::string_view /*placement*/, AdsLoadError /*error*/,
                                std::string_view /*message*/) {}
    // The showing began.
    virtual void OnAdShowStarted(std::string_view /*placement*/) {}
    // The player clicked the advertisement.
    virtual void OnAdClicked(std::string_view /*placement*/) {}
    // The showing ended.
    virtual void OnAdShowCompleted(std::string_view /*placement*/,
                                   AdsShowCompletion /*completion*/) {}
    // The placement could not be shown.
    virtual void OnAdShowFailed(std::string_view /*placement*/, AdsShowError /*error*/,
                                std::string_view /*message*/) {}
};
