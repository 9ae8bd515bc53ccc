/*
 * Runs one advertisement from SDK start to reward, each step set off by the callback of the one
 * before. Start initializes the SDK with this object as listener, success loads the placement, and
 * Show plays it when asked. Completion draws a skin, stores it through SessionController and
 * updates the preview; the failure callbacks only log.
 */
#include "lobby/TestAds.h"

#include "lobby/HeroSkinPreviewController.h"
#include "lobby/SessionController.h"
#include "platform/device/Device.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/Network.h"
#include "platform/services/Ads.h"

void TestAds::Fields(FieldVisitor& fields) {
    fields("_androidID", _androidID);
    fields("_iosID", _iosID);
    fields("_placement", _placement);
}

void TestAds::Bind(Operations& ops) {
    ops.Call("Show", &TestAds::Show);
}

void TestAds::Start() {
    // Every platform other than iOS uses the Android id.
    _gameID = Device::Of(GetApp()).Kind() == PlatformKind::IOS ? _iosID : _androidID;
    Ads::Of(GetApp()).Initialize(_gameID, false, this);
}

void TestAds::Show() {
    Ads::Of(GetApp()).Show(_placement, this);
}

// A draw equal to the current skin moves on to the next, wrapping from 3 to 1: with current 3,
// draw 3 gives 3 % 3 + 1 = 1. With current 2, draws 1, 2 and 3 give 1, 3 and 3.
int TestAds::RewardSkin(int current, int draw) {
    return draw == current ? draw % 3 + 1 : draw;
}

void TestAds::OnAdsInitialized() {
    Log::Info("Ads initialization complete.");
    Ads::Of(GetApp()).Load(_placement, this);
}

void TestAds::OnAdsInitializationFailed(AdsInitError error, std::string_view message) {
    Log::Info("Ads initialization failed: {} - {}", AdsErrorName(error), message);
}

void TestAds::OnAdLoaded(std::string_view) {
    Log::Info("Ads has been loaded");
}

void TestAds::OnAdLoadFailed(std::string_view, AdsLoadError error, std::string_view message) {
    Log::Info("Ads failed to load: {} - {}", AdsErrorName(error), message);
}

void TestAds::OnAdShowStarted(std::string_view) {
    Log::Info("Ads show start");
}

void TestAds::OnAdClicked(std::string_view) {
    Log::Info("Ad clicked");
}

void TestAds::OnAdShowFailed(std::string_view, AdsShowError, std::string_view) {
    Log::Info("Ads show failed");
}

void TestAds::OnAdShowCompleted(std::string_view, AdsShowCompletion) {
    Log::Info("Ads show complete");
    auto* session = GetScene().FindObjectOfType<SessionController>();
    NetworkPlayer* local = Network::LocalPlayer();
    // Without a session or local player this is 0, which equals no draw from 1 to 3, so the draw
    // stands.
    const int current = session != nullptr && local != nullptr ? session->GetHeroSkin(*local) : 0;
    const int skin = RewardSkin(current, Random::Range(1, 4));
    Log::Info("Set skin: #{}", skin);
    if (session != nullptr) {
        session->SetHeroSkin(static_cast<int16_t>(skin));
    }
    // The preview is handed the new skin directly, even when no session was there to store it.
    if (auto* preview = GetScene().FindObjectOfType<HeroSkinPreviewController>()) {
        preview->SetHero(skin, true);
    }
}
