/*
 * Drives the Ads service frame by frame over a scripted backend and compares the notices a
 * listener gets with expected strings. A request leaves its notice waiting, and the next App::Step
 * delivers it, so a test makes its requests, calls Frame() and checks what came in. The script
 * decides how a request turns out; an initialization or load with nothing scripted succeeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/services/Ads.h"
#include "platform/services/ScriptedAdsBackend.h"

namespace {

// A scene component that writes down every notice it gets.
class Recorder : public Component, public AdsListener {
public:
    std::vector<std::string> Notices;

    void OnAdsInitialized() override { Notices.push_back("initialized"); }
    // Each notice becomes one string, so a whole frame can be compared in order: AdBlocker with
    // the message "blocked" gives "init-failed AdBlocker blocked".
    void OnAdsInitializationFailed(AdsInitError error, std::string_view message) override {
        Notices.push_back("init-failed " + std::string(AdsErrorName(error)) + " " +
                          std::string(message));
    }
    void OnAdLoaded(std::string_view placement) override {
        Notices.push_back("loaded " + std::string(placement));
    }
    // The message is left out, so "no ads today" does not appear in the expected "load-failed
    // NoFill".
    void OnAdLoadFailed(std::string_view, AdsLoadError error, std::string_view) override {
        Notices.push_back("load-failed " + std::string(AdsErrorName(error)));
    }
    void OnAdShowStarted(std::string_view) override { Notices.push_back("started"); }
    void OnAdClicked(std::string_view) override { Notices.push_back("clicked"); }
    void OnAdShowCompleted(std::string_view, AdsShowCompletion completion) override {
        Notices.push_back(completion == AdsShowCompletion::Completed ? "completed" : "skipped");
    }
    void OnAdShowFailed(std::string_view, AdsShowError error, std::string_view) override {
        Notices.push_back("show-failed " + std::string(AdsErrorName(error)));
    }
};

struct AdsTest : ::testing::Test {
    App app{App::Options{"ads", 1}};
    // These three pointers are borrowed: the app owns the Ads service, which takes over the
    // backend, and the scene owns the recorder.
    ScriptedAdsBackend* script = nullptr;
    Ads* ads = nullptr;
    Recorder* recorder = nullptr;
    const std::string placement = "Interstitial_Android";

    void SetUp() override {
        auto backend = std::make_unique<ScriptedAdsBackend>();
        // The pointer has to be taken before the move below empties backend.
        script = backend.get();
        ads = &app.Install(std::make_unique<Ads>(app, std::move(backend)));
        App::Scope scope(app);
        recorder = &app.GetScene().CreateObject("Ads").AddComponent<Recorder>();
    }
    std::vector<std::string> Frame() {
        // Clearing first means the result holds the notices of this one frame.
        recorder->Notices.clear();
        app.Step(0.02f);
        return recorder->Notices;
    }
};

using Notices = std::vector<std::string>;

TEST_F(AdsTest, NoticesArriveOnTheNextFrameInOrder) {
    ads->Initialize("1234567", false, recorder);
    // Frame() clears the list, so a notice sent during the call itself has to be looked for here.
    EXPECT_TRUE(recorder->Notices.empty());
    EXPECT_EQ(Frame(), Notices{"initialized"});
    EXPECT_EQ(script->GameId(), "1234567");
    EXPECT_FALSE(script->TestMode());

    ads->Load(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"loaded Interstitial_Android"}));
    // No error, a skipped ending and a click: the showing gives "started", "clicked", "skipped".
    script->QueueShow({std::nullopt, AdsShowCompletion::Skipped, true});
    ads->Show(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"started", "clicked", "skipped"}));
    // The showing used up the load.
    ads->Show(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"show-failed NotReady"}));
}

TEST_F(AdsTest, ScriptedFailures) {
    ads->Show(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"show-failed NotInitialized"}));
    script->FailInitialization(AdsInitError::AdBlocker, "blocked");
    ads->Initialize("1", false, recorder);
    EXPECT_EQ(Frame(), (Notices{"init-failed AdBlocker blocked"}));
    // After a failed initialization a load reports InitializeFailed, while the showing before any
    // attempt reported NotInitialized.
    ads->Load(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"load-failed InitializeFailed"}));

    // The scripted failure was used up by the attempt above, so this one succeeds.
    ads->Initialize("1", true, recorder);
    script->FailNextLoad(AdsLoadError::NoFill, "no ads today");
    ads->Load(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"initialized", "load-failed NoFill"}));
    ads->Load(placement, recorder);
    script->QueueShow({AdsShowError::VideoPlayerError, AdsShowCompletion::Completed, false});
    // The showing is requested before the "loaded" notice is out and is still accepted. A scripted
    // error gives no "started".
    ads->Show(placement, recorder);
    EXPECT_EQ(Frame(), (Notices{"loaded Interstitial_Android", "show-failed VideoPlayerError"}));
}

// Asks for a load during its Update and is destroyed at the end of that frame, before the
// notice is due.
class ShortLived : public Component, public AdsListener {
public:
    // The count is static because the component is gone by the time the test reads it.
    static inline int Loaded = 0;
    void Update() override {
        Ads::Of(GetApp()).Load("Interstitial_Android", this);
        GetGameObject().Destroy();
    }
    void OnAdLoaded(std::string_view) override { ++Loaded; }
};

TEST_F(AdsTest, NoticeForDestroyedListenerIsDropped) {
    ads->Initialize("1", false, recorder);
    {
        App::Scope scope(app);
        app.GetScene().CreateObject("Gone").AddComponent<ShortLived>();
    }
    // The first step runs Update, which asks for the load and destroys the object; the second is
    // the one in which the notice falls due.
    app.Step(0.02f);
    app.Step(0.02f);
    // The load did reach the backend, so a count of 0 means the notice was dropped and not that it
    // was never requested.
    EXPECT_EQ(script->Loads().size(), 1u);
    EXPECT_EQ(ShortLived::Loaded, 0);
}

}  // namespace
