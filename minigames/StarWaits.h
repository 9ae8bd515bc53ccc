#pragma once

// The waits between the stars of the counting quiz: each 0.3 to 0.6 s, now and then (chance
// 1/4, never twice in a row and not before the planned waits reach 1 s) a quick one of 0.1 to
// 0.3 s. Draws from the running app's generator.
class StarWaits {
public:
    static constexpr float QuickChance = 0.25f;
    static constexpr float QuickAfter = 1.0f;

    // Draws the next wait and adds it to the total.
    float Next();

    // The sum of the waits drawn so far.
    float Total() const { return _totalWaitTime; }
    // Whether the last wait drawn was a quick one.
    bool PreviousWasFast() const { return _previousWasFast; }

private:
    float _totalWaitTime = 0.0f;
    bool _previousWasFast = false;
};
