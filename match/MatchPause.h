#pragma once

#include <string>
#include <vector>

class App;

// Holds the match still while a human seat of the room is away (its connection lost, the room
// keeping the seat) or while this client is taking its own seat back: the app passes no time
// (App::SetPaused) and what changes the game waits in the network client, so the match goes
// on afterwards as if the pause had not been. When every seat is back, play resumes after a
// short countdown, which each client starts on the frame the room tells it that the seat is
// back; the frame that resumes is the frame that the pause interrupted. A waiting seat that
// leaves (its grace ran out) ends the pause at once, and the leave rules follow. Only the
// loading scene and the mini-games pause; on the room screen and in the result scene the seat
// just shows as away.
//
// One per app, run in the network phase after the network client's poll.
class MatchPause {
public:
    static constexpr float ResumeSeconds = 3.0f;
    static constexpr const char* ReconnectingCaption = "Reconnecting...";

    // Adds the pause to `app` (which has a network client); installed once per app.
    static void Install(App& app);
    // The pause of the running app, or nullptr where none is installed.
    static MatchPause* Of(App& app);

    bool IsPaused() const { return _paused; }
    // What a person sees while paused ("Reconnecting...", "Waiting for NAME ... 24 s",
    // "Resuming in 3 s"); empty while playing.
    const std::string& Caption() const { return _caption; }

    // One frame's look at the room: pauses, counts down and resumes.
    void Update(App& app);

private:
    struct Away {
        int Actor = 0;
        std::string Name;
        double Until = 0.0;  // RealNow; 0: unknown
    };

    void Pause(App& app);
    void Resume(App& app);

    bool _paused = false;
    double _resumeAt = 0.0;  // RealNow; 0: no countdown running
    std::vector<Away> _away;
    std::string _caption;
};
