// fourfold-server: the room service over ENet. Runs until SIGINT or SIGTERM, then tells every
// client ServerShutdown and exits 0. Prints "listening on <address>:<port>" on stdout once bound
// (with --port 0 that is how a caller learns the port), and "metrics on <address>:<port>" when
// it serves metrics (--metrics).

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/server/ConnectionLog.h"
#include "app/server/DirectoryRegistry.h"
#include "app/server/MetricsEndpoint.h"
#include "app/server/ServerMetrics.h"
#include "app/server/ServerSettings.h"
#include "app/server/TrafficCounters.h"
#include "platform/directory/RedisRoomDirectory.h"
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
    // A write to a Redis that has gone fails with an error, not with the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
}

// The directory named by --directory, with the password from FOURFOLD_DIRECTORY_PASSWORD (never
// an argument: arguments are seen by every user of the machine); nullptr with a logged error
// when the settings do not make one.
std::unique_ptr<RoomDirectory> OpenDirectory(const std::string& address,
                                             const std::string& publicAddress) {
    std::string error;
    std::optional<RedisEndpoint> endpoint = RedisEndpoint::Parse(address, error);
    if (!endpoint) {
        Log::Error("--directory: {}", error);
        return nullptr;
    }
    if (publicAddress.empty()) {
        Log::Error("--directory needs --public-address HOST:PORT, where clients reach this server");
        return nullptr;
    }
    if (const char* password = std::getenv("FOURFOLD_DIRECTORY_PASSWORD")) {
        endpoint->Password = password;
    }
    Log::Info("Room directory at {}, this server registered as {}", endpoint->Describe(),
              publicAddress);
    // The public address names the server: no two servers of a cluster share one.
    return std::make_unique<RedisRoomDirectory>(std::move(*endpoint), publicAddress, publicAddress);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "fourfold-server: the Fourfold room service over ENet (UDP). Each setting comes from, "
        "in the order later ones win: its default, the TOML file of --config (keys as the "
        "option names: port = 27960), its environment variable, and the command line."};
    cli.set_version_flag("--version", std::string("fourfold-server ") + FOURFOLD_VERSION);
    std::string config;
    cli.add_option("--config", config,
                   "TOML file of settings (see docs/fourfold-server.toml); a bad key or value "
                   "stops the server, naming the file, line and key");
    std::map<std::string, std::string> given;
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        cli.add_option_function<std::string>(
               "--" + setting.Name,
               [&given, name = setting.Name](const std::string& value) { given[name] = value; },
               ServerSettingsTable::HelpOf(setting))
            ->type_name(setting.Type == ServerSettingsTable::Kind::Integer ? "N"
                        : setting.Type == ServerSettingsTable::Kind::Text  ? "ADDRESS"
                                                                           : "LEVEL");
    }
    bool quiet = false;
    cli.add_flag("--quiet", quiet, "Log errors only (--log-level error)");
    std::string directoryAddress;
    std::string publicAddress;
    cli.add_option("--directory", directoryAddress,
                   "Share the room directory of a cluster in Redis: redis://HOST:PORT[/DB] "
                   "(password from FOURFOLD_DIRECTORY_PASSWORD; none: this server alone)");
    cli.add_option("--public-address", publicAddress,
                   "HOST:PORT that clients reach this server at, told to the directory");
    std::string metricsAddress;
    cli.add_option("--metrics", metricsAddress,
                   "HOST:PORT to serve Prometheus metrics (/metrics) and a health check "
                   "(/healthz) on over HTTP (default: off)");
    // Test hook: while this file exists the loop stands still, as a hung server's would.
    std::string stallFile;
    cli.add_option("--stall-file", stallFile)->group("");
    CLI11_PARSE(cli, argc, argv);
    if (quiet) {
        given.emplace("log-level", "error");
    }

    ServerSettings settings;
    std::string error;
    if (!config.empty()) {
        error = ServerSettingsTable::ApplyFile(config, settings);
    }
    if (error.empty()) {
        error = ServerSettingsTable::ApplyEnvironment(
            [](const std::string& name) -> std::optional<std::string> {
                const char* value = std::getenv(name.c_str());
                return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            },
            settings);
    }
    if (error.empty()) {
        error = ServerSettingsTable::ApplyOptions(given, settings);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "fourfold-server: %s\n", error.c_str());
        return 2;
    }
    Log::SetLevel(settings.LogLevel == "info"    ? Log::Level::Info
                  : settings.LogLevel == "error" ? Log::Level::Error
                                                 : Log::Level::Off);
    const EnetServerOptions& options = settings.Transport;
    const std::optional<ServerAddress> metricsAt = ServerAddress::Parse(metricsAddress, true);
    if (!metricsAddress.empty() && !metricsAt) {
        std::fprintf(stderr, "fourfold-server: --metrics takes HOST:PORT, e.g. 127.0.0.1:9960\n");
        return 2;
    }

    std::unique_ptr<RoomDirectory> directory;
    std::unique_ptr<DirectoryRegistry> registry;
    if (!directoryAddress.empty()) {
        directory = OpenDirectory(directoryAddress, publicAddress);
        if (!directory) {
            return 2;
        }
        // Three beats within the directory's expiry: one lost beat never drops the server.
        registry = std::make_unique<DirectoryRegistry>(
            *directory, RedisDirectoryOptions{}.Expiry / 3, publicAddress);
    }

    InstallStopHandlers();
    EnetServerTransport transport(options);
    TrafficCounters traffic(transport);
    RoomServiceLimits limits;
    limits.RejoinGraceSeconds = static_cast<float>(settings.RejoinGraceSeconds);
    RoomServiceHost service(traffic, limits, registry.get());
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
    auto lastTick = lastPublish;
    while (g_stopRequested == 0) {
        std::error_code ec;
        if (!stallFile.empty() && std::filesystem::exists(stallFile, ec)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        // A request that waits for the directory's answer is handled at the next turn.
        transport.Service(service.Service().IsWaitingForRegistry() ? 1 : 100);
        const auto now = std::chrono::steady_clock::now();
        service.Tick(std::chrono::duration<float>(now - lastTick).count());
        lastTick = now;
        if (registry) {
            registry->Tick(static_cast<uint32_t>(transport.ConnectedPeers()));
        }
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
    if (registry) {
        registry->Stop();  // what is queued goes to the directory, then the server leaves it
    }
    Log::FlushRepeats();
    Log::Info("fourfold-server stopped");
    return 0;
}
