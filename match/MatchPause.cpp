/*
 * Stops and restarts the match as members of the room go away and come back. Each frame Update
 * compares the room's inactive players with the _away list and then resumes at once, pauses with a
 * caption, or counts down to a resume. Pause and Resume switch the app's time and the client's
 * message holding together. Resume also empties the list, the countdown and the caption, so the
 * next pause starts afresh.
 */
#include "match/MatchPause.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/NetworkRoom.h"

namespace {

// The scenes of a match in play: the loading scene and the mini-games (with their
// leaderboards). The main menu's room screen and the result scene do not pause.
bool InPlay(const std::string& scene) {
    return scene == "StartingGameLoadingScene" || scene.starts_with("GameScene_");
}

int WholeSecondsLeft(double until, double now) {
    // Rounds up, so 2.1 seconds read as 3 and 0 appears only once the deadline is reached. A
    // deadline already past also gives 0.
    return std::max(0, static_cast<int>(std::ceil(until - now)));
}

}  // namespace

void MatchPause::Install(App& app) {
    MatchPause& pause = app.Install(std::make_unique<MatchPause>());
    if (NetworkClient* client = app.Find<NetworkClient>()) {
        client->Settings().HoldGameMessagesWhileAway = true;
    }
    app.AddSystem(App::Phase::Network, [&app, &pause](float) { pause.Update(app); });
}

MatchPause* MatchPause::Of(App& app) {
    return app.Find<MatchPause>();
}

void MatchPause::Update(App& app) {
    NetworkClient* client = app.Find<NetworkClient>();
    NetworkRoom* room = client != nullptr ? client->CurrentRoom() : nullptr;
    // Deadlines run on real time, because a paused app passes no time of its own and the countdown
    // would never end.
    const double now = app.GetTimeState().RealNow;
    if (room == nullptr || !InPlay(app.GetScene().Name())) {
        Resume(app);
        return;
    }
    const bool rejoining = client->IsRejoining();
    bool anyAway = false;
    bool awayLeft = false;
    // Looks for noted actors that are gone from the room altogether. The loop below visits only
    // current players, so it would not notice them.
    for (const Away& away : _away) {
        awayLeft = awayLeft || room->GetPlayer(away.Actor) == nullptr;
    }
    for (const auto& [actor, player] : room->Players()) {
        if (!player->IsInactive()) {
            // Dropping the entry of a returned player gives a later absence its own deadline.
            std::erase_if(_away, [actor](const Away& a) { return a.Actor == actor; });
            continue;
        }
        anyAway = true;
        if (std::ranges::none_of(_away, [actor](const Away& a) { return a.Actor == actor; })) {
            // The deadline is fixed when the absence is first seen. With 30 seconds to wait at
            // time 100 it is 130, and at 106.5 the caption shows 24 s. Without a positive wait it
            // stays 0 and the caption leaves out the seconds.
            const double until = player->WaitSeconds() > 0 ? now + player->WaitSeconds() : 0.0;
            _away.push_back({actor, player->NickName(), until});
        }
    }
    if (awayLeft) {
        // The room gave a waiting seat up: the match ends as a leave does, which needs time.
        Log::Info("Match: a waiting seat left the room; play resumes for the leave");
        Resume(app);
        return;
    }
    if (rejoining || anyAway) {
        Pause(app);
        // Cancels a running countdown, so a new absence during it leads to the full wait again
        // afterwards.
        _resumeAt = 0.0;
        if (rejoining) {
            _caption = ReconnectingCaption;
        } else {
            // The list cannot be empty here: the loop above has an entry for each inactive player.
            // The front is the entry noted earliest.
            const Away& first = _away.front();
            _caption = first.Until > 0.0 ? fmt::format("Waiting for {} ... {} s", first.Name,
                                                       WholeSecondsLeft(first.Until, now))
                                         : fmt::format("Waiting for {} ...", first.Name);
        }
        return;
    }
    if (!_paused) {
        return;
    }
    if (_resumeAt == 0.0) {
        _resumeAt = now + ResumeSeconds;
    }
    // The small tolerance lets a deadline missed only by floating-point rounding count as reached.
    if (now + 1e-9 >= _resumeAt) {
        Resume(app);
        return;
    }
    _caption = fmt::format("Resuming in {} s", WholeSecondsLeft(_resumeAt, now));
}

void MatchPause::Pause(App& app) {
    if (_paused) {
        return;
    }
    _paused = true;
    Log::Info("Match: paused while a seat is away");
    app.SetPaused(true);
    if (NetworkClient* client = app.Find<NetworkClient>()) {
        client->HoldGameMessages(true);
    }
}

void MatchPause::Resume(App& app) {
    _away.clear();
    _resumeAt = 0.0;
    _caption.clear();
    // The client holds the game's messages by itself as a seat goes away, also where the
    // match does not pause.
    if (NetworkClient* client = app.Find<NetworkClient>(); client && client->HoldsGameMessages()) {
        client->HoldGameMessages(false);
    }
    // Held messages are released above even when nothing was paused, but the app's own pause is
    // lifted only if Pause had set it.
    if (!_paused) {
        return;
    }
    _paused = false;
    Log::Info("Match: play resumes");
    app.SetPaused(false);
}
