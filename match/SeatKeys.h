#pragma once

#include <optional>
#include <string>

class App;

// Keeps this client's seat in the preferences while it holds one in a room (as a member other
// than the master), so that the app started again after losing its process can take the seat
// back. The keys follow the network
// client: stored whenever it gets a seat (a join, or a rejoin, which gives a fresh secret),
// deleted when the stay ends (a leave, a kick, a lost connection given up) and while the match
// is over (the result scene; back on the room screen the seat is kept again). The secret is never
// logged; the preferences file is owner-only.
//
// One per app, run in the network phase after the network client's poll.
class SeatKeys {
public:
    static constexpr const char* RoomKey = "rejoin_room";
    static constexpr const char* SecretKey = "rejoin_secret";
    static constexpr const char* MatchEndScene = "ResultScene";

    struct Seat {
        std::string Room;
        std::string Secret;
    };

    // Adds the keeper to `app` (which has a network client); installed once per app.
    static void Install(App& app);
    // The seat the preferences hold, if any.
    static std::optional<Seat> Stored(App& app);
    // Deletes the stored seat (a missing one is fine).
    static void Clear(App& app);
    // The stored seat was taken back by this app, which started after the round went on
    // without it.
    static void TakenBack(App& app);
    // Whether a round scene entered now has to ask the master for the round's state: true once
    // after TakenBack.
    static bool TakeMissedRound(App& app);

    // One frame's look at the network client: stores or deletes the keys.
    void Update(App& app);

private:
    bool _missedRound = false;  // taken back at start-up; no round scene has asked yet
    bool _stored = false;       // this run has stored the keys, and not deleted them since
    std::string _storedSecret;
};
