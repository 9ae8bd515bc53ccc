#pragma once

#include <cstdint>

// Local date and time as ticks: 100-nanosecond intervals since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar, counted in local time (no time zone is attached). Present-day
// values have 18 decimal digits.
class LocalClock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;

    // The machine's local time now, in ticks.
    static int64_t Now();
    // The ticks of a local date and time; fields out of their ranges give 0.
    static int64_t FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0);
};
