/*
 * Turns calendar fields into a tick count in local time. Now splits the system time into local
 * fields and a sub-second part, sends the fields through FromDate and adds the part, so both share
 * one day count.
 */
#include "platform/device/LocalClock.h"

#include <chrono>
#include <ctime>

namespace {
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t daysBeforeUnixEpoch = 719162;
constexpr int64_t ticksPerDay = 86400 * LocalClock::TicksPerSecond;
}  // namespace

int64_t LocalClock::Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
    // The second modulo keeps the part positive for times before 1970: -1 ns becomes 999,999,999
    // ns, or 9,999,999 ticks.
    int64_t subSecondTicks =
        (sinceEpoch.count() % 1'000'000'000 + 1'000'000'000) % 1'000'000'000 / 100;
    return FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec) +
           subSecondTicks;
}

int64_t LocalClock::FromDate(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // A leap second (60) is folded onto the next second, as a clock that shows it does.
    if (year < 1 || year > 9999 || !date.ok() || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60) {
        return 0;
    }
    // 1970-01-02 gives 1 + 719162 = 719163 days; second 60 at 23:59 gives 86400 seconds, the next
    // midnight.
    int64_t days = sys_days{date}.time_since_epoch().count() + daysBeforeUnixEpoch;
    return days * ticksPerDay + ((hour * 60 + minute) * 60 + second) * TicksPerSecond;
}
