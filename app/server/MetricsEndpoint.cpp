/*
 * Serves the last published metrics text and a health check from a separate HTTP thread. The
 * server's loop hands data over through Publish, guarded by _mutex, and through Beat, an atomic
 * time stamp. Start binds first and then starts the listening thread, which the destructor stops
 * and joins.
 */
#include "app/server/MetricsEndpoint.h"

#include <httplib.h>

#include <chrono>

#include "platform/engine/Log.h"

MetricsEndpoint::MetricsEndpoint() : _server(std::make_unique<httplib::Server>()) {}

MetricsEndpoint::~MetricsEndpoint() {
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

uint64_t MetricsEndpoint::NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

bool MetricsEndpoint::Start(const std::string& host, uint16_t port) {
    // Without this first beat, /healthz would measure the silence from zero and could answer 503
    // before the loop begins.
    Beat();
    _server->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(_mutex);
        response.set_content(_text, "text/plain; version=0.0.4");
    });
    _server->Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        // A silence of 2500 ms gives 2.5, which is over the limit; the message then says 2 s,
        // because the cast cuts the fraction.
        const double quiet = static_cast<double>(NowMs() - _lastBeatMs.load()) / 1000.0;
        if (quiet < StallSeconds) {
            response.set_content("ok\n", "text/plain");
        } else {
            response.status = 503;
            response.set_content("the server's loop has not turned for " +
                                     std::to_string(static_cast<int>(quiet)) + " s\n",
                                 "text/plain");
        }
    });
    // Binding on the caller's thread lets a failure be returned from Start.
    const int bound = port == 0 ? _server->bind_to_any_port(host)
                                : (_server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        Log::Error(
            "Cannot serve metrics on {}:{} (in use, or not an address of this machine); "
            "pick another --metrics",
            host, port);
        return false;
    }
    _port = static_cast<uint16_t>(bound);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    return true;
}

void MetricsEndpoint::Beat() {
    _lastBeatMs.store(NowMs());
}

void MetricsEndpoint::Publish(std::string text) {
    std::lock_guard<std::mutex> lock(_mutex);
    _text = std::move(text);
}
