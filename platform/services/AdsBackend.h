#pragma once

#include <functional>
#include <string>

#include "platform/services/AdsListener.h"

// One notice for a listener, made by a backend.
using AdsNotice = std::function<void(AdsListener&)>;
// Hands a backend's notice to whoever asked; may be called during the request or later.
using AdsReport = std::function<void(AdsNotice notice)>;

// The advertising SDK behind Ads: a real network, or a script for headless runs and tests.
class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    // Starts the SDK for `gameId`; reports OnAdsInitialized or OnAdsInitializationFailed.
    virtual void Initialize(const std::string& gameId, bool testMode, AdsReport report) = 0;
    // Loads a placement; reports OnAdLoaded or OnAdLoadFailed.
    virtual void Load(const std::string& placement, AdsReport report) = 0;
    // Shows a loaded placement; reports start, clicks and completion, or OnAdShowFailed.
    virtual void Show(const std::string& placement, AdsReport report) = 0;
};
