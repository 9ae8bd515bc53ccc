/*
 * Answers ad requests from memory, handing each outcome to the AdsReport that came with the
 * request. Scripted outcomes wait in members until a request takes them: one pending failure each
 * for Initialize and Load, and a queue for Show. The requests depend on each other: Initialize
 * sets the flag that Load and Show check, and Load fills the set of placements that Show checks
 * and removes from. Load and Show record the placement before any check, so refused requests are
 * listed too.
 */
#include "platform/services/ScriptedAdsBackend.h"

void ScriptedAdsBackend::FailInitialization(AdsInitError error, std::string message) {
    _initFailure.emplace(error, std::move(message));
}

void ScriptedAdsBackend::FailNextLoad(AdsLoadError error, std::string message) {
    _loadFailure.emplace(error, std::move(message));
}

void ScriptedAdsBackend::Initialize(const std::string& gameId, bool testMode, AdsReport report) {
    _gameId = gameId;
    _testMode = testMode;
    // An empty id is refused before the scripted failure is looked at, so that failure stays
    // pending for a later call.
    if (gameId.empty()) {
        report([](AdsListener& l) {
            l.OnAdsInitializationFailed(AdsInitError::InvalidArgument, "empty game id");
        });
        return;
    }
    if (_initFailure) {
        auto [error, message] = std::move(*_initFailure);
        // Moving out of the optional's value leaves the optional set, so without this reset every
        // later Initialize would fail too.
        _initFailure.reset();
        report([error, message](AdsListener& l) { l.OnAdsInitializationFailed(error, message); });
        return;
    }
    _initialized = true;
    report([](AdsListener& l) { l.OnAdsInitialized(); });
}

void ScriptedAdsBackend::Load(const std::string& placement, AdsReport report) {
    _loads.push_back(placement);
    std::optional<std::pair<AdsLoadError, std::string>> failure;
    // A load refused here leaves _loadFailure in place for the first load after initialisation.
    if (!_initialized) {
        failure.emplace(AdsLoadError::InitializeFailed, "not initialised");
    } else if (_loadFailure) {
        failure = std::move(_loadFailure);
        _loadFailure.reset();
    }
    if (failure) {
        auto [error, message] = std::move(*failure);
        report([placement, error, message](AdsListener& l) {
            l.OnAdLoadFailed(placement, error, message);
        });
        return;
    }
    _loaded.insert(placement);
    report([placement](AdsListener& l) { l.OnAdLoaded(placement); });
}

void ScriptedAdsBackend::Show(const std::string& placement, AdsReport report) {
    _showsAsked.push_back(placement);
    ShowScript script;
    // The script leaves the queue before the checks below, so a showing refused as NotInitialized
    // or NotReady uses up its script as well.
    if (!_shows.empty()) {
        script = _shows.front();
        _shows.pop_front();
    }
    if (!_initialized) {
        script.Failure = AdsShowError::NotInitialized;
    } else if (_loaded.count(placement) == 0) {
        script.Failure = AdsShowError::NotReady;
    }
    // Failing returns before the erase, so a loaded placement stays loaded and can be shown again
    // without another Load.
    if (script.Failure) {
        AdsShowError error = *script.Failure;
        report([placement, error](AdsListener& l) {
            l.OnAdShowFailed(placement, error, AdsErrorName(error));
        });
        return;
    }
    _loaded.erase(placement);
    report([placement](AdsListener& l) { l.OnAdShowStarted(placement); });
    if (script.Clicked) {
        report([placement](AdsListener& l) { l.OnAdClicked(placement); });
    }
    report([placement, completion = script.Completion](AdsListener& l) {
        l.OnAdShowCompleted(placement, completion);
    });
}
