#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/AdsBackend.h"

// A stand-in advertising SDK whose answers a test or a headless run scripts. By default every
// request succeeds and a showing is watched to the end. It keeps the SDK's rules: loading needs
// a successful initialisation, showing needs a loaded placement, and a showing uses up the load.
class ScriptedAdsBackend : public AdsBackend {
public:
    // How the next showing goes.
    struct ShowScript {
        std::optional<AdsShowError> Failure;  // set: the showing fails at once
        AdsShowCompletion Completion = AdsShowCompletion::Completed;
        bool Clicked = false;
    };

    void Initialize(const std::string& gameId, bool testMode, AdsReport report) override;
    void Load(const std::string& placement, AdsReport report) override;
    void Show(const std::string& placement, AdsReport report) override;

    // The next Initialize fails with `error`.
    void FailInitialization(AdsInitError error, std::string message);
    // The next Load fails with `error`.
    void FailNextLoad(AdsLoadError error, std::string message);
    // The next showing goes as `script` (queued: one script per showing).
    void QueueShow(ShowScript script) { _shows.push_back(script); }

    // What was asked for.
    const std::string& GameId() const { return _gameId; }
    bool TestMode() const { return _testMode; }
    bool Initialized() const { return _initialized; }
    const std::vector<std::string>& Loads() const { return _loads; }
    const std::vector<std::string>& Shows() const { return _showsAsked; }

private:
    std::optional<std::pair<AdsInitError, std::string>> _initFailure;
    std::optional<std::pair<AdsLoadError, std::string>> _loadFailure;
    std::deque<ShowScript> _shows;
    std::string _gameId;
    bool _testMode = false;
    bool _initialized = false;
    std::set<std::string> _loaded;
    std::vector<std::string> _loads;
    std::vector<std::string> _showsAsked;
};
