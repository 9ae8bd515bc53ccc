// fourfold-server: the room service over ENet. Runs until SIGINT or SIGTERM, then tells every
// client ServerShutdown and exits 0. Prints "listening on <address>:<port>" on stdout once bound
// (with --port 0 that is how a caller learns the port), and "metrics on <address>:<port>" when
// it serves metrics (--metrics).

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/server/ConnectionLog.h"
#include "app/server/MetricsEndpoint.h"
#include "app/server/ServerMetrics.h"
#include "app/server/TrafficCounters.h"
#include "platform/engine/Log.h"
#include "platform/net/EnetServerTransport.h"
#include "platform/net/RoomServiceHost.h"
#include "platform/net/ServerAddress.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

void InstallStopHandlers() {
    struct sigaction action = {};
    action.sa_handler = &RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal ends the wait for traffic at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"fourfold-server: the Fourfold room service over ENet (UDP)"};
    EnetServerOptions options;
    options.MaxPeers = 1024;
    bool quiet = false;
    cli.add_option("--port", options.Port, "UDP port to listen on (0: any free port)")
        ->capture_default_str();
    cli.add_option("--bind", options.BindAddress, "IPv4 address to listen on")
        ->capture_default_str();
    cli.add_option("--max-peers", options.MaxPeers, "Connections served at once")
        ->check(CLI::Range(1, 4095))
        ->capture_default_str();
    cli.add_option("--connect-rate", options.ConnectsPerSecond,
                   "Connect attempts per second allowed from one address, after its burst "
                   "(0: no limit)")
        ->capture_default_str();
    cli.add_option("--connect-burst", options.ConnectBurst,
                   "Connect attempts one address may make at once before the rate applies")
        ->check(CLI::Range(1u, 1000000u))
        ->capture_default_str();
    cli.add_flag("--quiet", quiet, "Log errors only");
    std::string metricsAddress;
    cli.add_option("--metrics", metricsAddress,
                   "HOST:PORT to serve Prometheus metrics (/metrics) and a health check "
                   "(/healthz) on over HTTP (default: off)");
    // Test hook: while this file exists the loop stands still, as a hung server's would.
    std::string stallFile;
    cli.add_option("--stall-file", stallFile)->group("");
    CLI11_PARSE(cli, argc, argv);
    Log::SetVerbose(!quiet);
    const std::optional<ServerAddress> metricsAt = ServerAddress::Parse(metricsAddress, true);
    if (!metricsAddress.empty() && !metricsAt) {
        std::fprintf(stderr, "fourfold-server: --metrics takes HOST:PORT, e.g. 127.0.0.1:9960\n");
        return 2;
    }

    InstallStopHandlers();
    EnetServerTransport transport(options);
    TrafficCounters traffic(transport);
    RoomServiceHost service(traffic);
    ConnectionLog log(service);
    traffic.SetNext(log);
    transport.SetHandler(&traffic);
    if (!transport.Start()) {
        return 1;
    }
    std::printf("listening on %s:%u\n", options.BindAddress.c_str(), transport.Port());
    MetricsEndpoint endpoint;
    ServerMetrics metrics;
    auto publish = [&] {
        endpoint.Publish(metrics.Text(service.Service().RoomCount(), transport.ConnectedPeers(),
                                      transport.RateLimitedConnects(), traffic));
    };
    // The first scrape, as soon as the address is printed, already finds the whole page.
    publish();
    if (!metricsAddress.empty()) {
        if (!endpoint.Start(metricsAt->Host, metricsAt->Port)) {
            return 1;
        }
        std::printf("metrics on %s:%u\n", metricsAt->Host.c_str(), endpoint.Port());
    }
    std::fflush(stdout);
    Log::Info("fourfold-server listening on {}:{} ({} peer slots)", options.BindAddress,
              transport.Port(), options.MaxPeers);

    auto lastPublish = std::chrono::steady_clock::now();
    while (g_stopRequested == 0) {
        std::error_code ec;
        if (!stallFile.empty() && std::filesystem::exists(stallFile, ec)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        transport.Service(100);
        const auto end = std::chrono::steady_clock::now();
        if (metricsAddress.empty()) {
            continue;
        }
        metrics.AddTurn(std::chrono::duration<double>(end - start).count());
        endpoint.Beat();
        if (end - lastPublish >= std::chrono::milliseconds(100)) {
            lastPublish = end;
            publish();
        }
    }
    Log::Info("Shutting down: disconnecting {} connections", transport.ConnectedPeers());
    transport.Shutdown(1000);
    Log::Info("fourfold-server stopped");
    return 0;
}
