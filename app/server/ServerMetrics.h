#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/server/TrafficCounters.h"
#include "platform/net/service/EnetServerTransport.h"

// What the server's loop measures of itself, and its Prometheus text form.
class ServerMetrics {
public:
    // Upper bounds, in seconds, of the loop-turn histogram's buckets (+Inf follows).
    static constexpr std::array<double, 10> Buckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                       0.025,  0.05,  0.1,    0.25,  1.0};

    // One turn of the loop took `seconds` (its wait for traffic included).
    void AddTurn(double seconds);

    // The whole exposition: rooms and peers now, the traffic counters, the connections the
    // server ended or refused (by cause), connects refused by the rate limit or dropped
    // because the half-open slots were full, the loop-turn histogram and the build's version.
    std::string Text(size_t rooms, const EnetServerTransport& transport,
                     const TrafficCounters& traffic) const;

private:
    std::array<uint64_t, Buckets.size() + 1> _turns{};
    double _turnSeconds = 0.0;
    uint64_t _turnCount = 0;
};
