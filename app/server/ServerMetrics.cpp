/*
 * Gathers the times of the server loop's turns and renders them, with the transport's and traffic
 * counters' figures, as one Prometheus page. AddTurn files each turn in a histogram slot and adds
 * to the sum and count; Text reads these without changing them, so totals grow for the life of the
 * object. There is no lock, so the two must not run at the same time.
 */
#include "app/server/ServerMetrics.h"

#include <sstream>

void ServerMetrics::AddTurn(double seconds) {
    // A turn of 0.003 s passes 0.0005, 0.001 and 0.0025 and lands in slot 3, whose bound is 0.005.
    // A time equal to a bound stays in that slot, as the `le` label promises, and one over 1.0
    // lands in the extra last slot.
    size_t bucket = 0;
    while (bucket < Buckets.size() && seconds > Buckets[bucket]) {
        ++bucket;
    }
    ++_turns[bucket];
    _turnSeconds += seconds;
    ++_turnCount;
}

std::string ServerMetrics::Text(size_t rooms, const EnetServerTransport& transport,
                                const TrafficCounters& traffic) const {
    std::ostringstream out;
    // Writes the HELP and TYPE lines, which belong before the samples of the same name.
    auto metric = [&out](const char* name, const char* type, const char* help) {
        out << "# HELP " << name << " " << help << "\n# TYPE " << name << " " << type << "\n";
    };
    metric("fourfold_build_info", "gauge", "The server's version.");
    out << "fourfold_build_info{version=\"" << FOURFOLD_VERSION << "\"} 1\n";
    metric("fourfold_rooms", "gauge", "Rooms open now.");
    out << "fourfold_rooms " << rooms << "\n";
    metric("fourfold_peers", "gauge", "Connections served now.");
    out << "fourfold_peers " << transport.ConnectedPeers() << "\n";
    metric("fourfold_draining", "gauge",
           "1 while the server stops: it tells its players and refuses new connects.");
    out << "fourfold_draining " << (transport.ShuttingDown() ? 1 : 0) << "\n";
    metric("fourfold_messages_received_total", "counter", "Messages received from players.");
    out << "fourfold_messages_received_total " << traffic.MessagesIn << "\n";
    metric("fourfold_messages_sent_total", "counter", "Messages sent, one per recipient.");
    out << "fourfold_messages_sent_total " << traffic.MessagesOut << "\n";
    metric("fourfold_received_bytes_total", "counter", "Message bytes received.");
    out << "fourfold_received_bytes_total " << traffic.BytesIn << "\n";
    metric("fourfold_sent_bytes_total", "counter", "Message bytes sent, per recipient.");
    out << "fourfold_sent_bytes_total " << traffic.BytesOut << "\n";
    metric("fourfold_refusals_total", "counter",
           "Connections the server ended or refused at their connect, by cause.");
    // Starts at 1, so the cause with value 0 gets no sample. Both addends are needed: connections
    // the server closed, and connects the transport refused.
    for (size_t index = 1; index < TrafficCounters::CauseCount; ++index) {
        const auto cause = static_cast<DisconnectCause>(index);
        out << "fourfold_refusals_total{cause=\"" << ToString(cause) << "\"} "
            << traffic.ClosedByServer[index] + transport.RefusedConnects(cause) << "\n";
    }
    metric("fourfold_disconnects_total", "counter", "Connections that ended, by cause.");
    for (size_t cause = 1; cause < TrafficCounters::CauseCount; ++cause) {
        out << "fourfold_disconnects_total{cause=\""
            << ToString(static_cast<DisconnectCause>(cause)) << "\"} " << traffic.Disconnects[cause]
            << "\n";
    }
    metric("fourfold_rate_limited_connects_total", "counter",
           "Connect attempts dropped by the per-address rate limit.");
    out << "fourfold_rate_limited_connects_total " << transport.RateLimitedConnects() << "\n";
    metric("fourfold_half_open_full_connects_total", "counter",
           "Connect attempts dropped unanswered because the slots of connects not yet completed "
           "were all taken.");
    out << "fourfold_half_open_full_connects_total " << transport.HalfOpenFullConnects() << "\n";
    metric("fourfold_loop_turn_seconds", "histogram",
           "One turn of the server's loop: the wait for traffic (at most 0.1 s) and its work.");
    // Slots hold separate counts, but Prometheus expects each bucket to include the smaller ones:
    // slots of 2, 3 and 1 are written as 2, 5 and 6.
    uint64_t cumulative = 0;
    for (size_t bucket = 0; bucket < Buckets.size(); ++bucket) {
        cumulative += _turns[bucket];
        out << "fourfold_loop_turn_seconds_bucket{le=\"" << Buckets[bucket] << "\"} " << cumulative
            << "\n";
    }
    // The loop above leaves out the last slot. _turnCount includes it, since AddTurn raises a slot
    // and the count together, so +Inf equals the histogram's count.
    out << "fourfold_loop_turn_seconds_bucket{le=\"+Inf\"} " << _turnCount << "\n";
    out << "fourfold_loop_turn_seconds_sum " << _turnSeconds << "\n";
    out << "fourfold_loop_turn_seconds_count " << _turnCount << "\n";
    return out.str();
}
