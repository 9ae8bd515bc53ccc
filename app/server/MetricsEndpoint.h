#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// The HTTP endpoint a host watches: GET /metrics answers the text the loop last published
// (Prometheus text format), GET /healthz answers 200 while the loop turns and 503 once it has
// not turned for StallSeconds. It serves from a thread of its own, so a stalled loop is seen.
class MetricsEndpoint {
public:
    static constexpr double StallSeconds = 2.0;

    MetricsEndpoint();
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    // Listens on `host`:`port` (0: any free port); false (logged) when it cannot.
    bool Start(const std::string& host, uint16_t port);
    uint16_t Port() const { return _port; }
    // The loop turned.
    void Beat();
    // Replaces the body of /metrics.
    void Publish(std::string text);

private:
    static uint64_t NowMs();

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    uint16_t _port = 0;
    std::atomic<uint64_t> _lastBeatMs{0};
    std::mutex _mutex;
    std::string _text;
};
