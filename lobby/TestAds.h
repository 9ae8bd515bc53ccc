#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/services/AdsListener.h"

// The interstitial advertisement of the main menu: starts the advertising SDK with the game id
// of the running platform, loads the placement once, shows it on request, and rewards a
// finished showing (watched or skipped) with a new skin of 1 to 3, never the current one.
class TestAds : public Component, public AdsListener {
public:
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Start() override;

    // Shows the placement (a scene control calls it).
    void Show();

    // The reward for a player with skin `current` when `draw` (1, 2 or 3) was drawn.
    static int RewardSkin(int current, int draw);

    void OnAdsInitialized() override;
    void OnAdsInitializationFailed(AdsInitError error, std::string_view message) override;
    void OnAdLoaded(std::string_view placement) override;
    void OnAdLoadFailed(std::string_view placement, AdsLoadError error,
                        std::string_view message) override;
    void OnAdShowStarted(std::string_view placement) override;
    void OnAdClicked(std::string_view placement) override;
    void OnAdShowCompleted(std::string_view placement, AdsShowCompletion completion) override;
    void OnAdShowFailed(std::string_view placement, AdsShowError error,
                        std::string_view message) override;

private:
    std::string _androidID;
    std::string _iosID;
    std::string _placement = "Interstitial_Android";
    std::string _gameID;
};
