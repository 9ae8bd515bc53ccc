// fourfold-server: the room service over ENet. Runs until SIGINT or SIGTERM, then tells every
// client ServerShutdown and exits 0; SIGHUP takes the settings that can change while it runs
// again from their sources. Prints "listening on <address>:<port>" on stdout once bound (with
// --port 0 that is how a caller learns the port), and "metrics on <address>:<port>" when it
// serves metrics (--metrics).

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
#include <vector>

#include "app/server/ConnectionLog.h"
#include "app/server/DirectoryRegistry.h"
#include "app/server/MetricsEndpoint.h"
#include "app/server/ServerMetrics.h"
#include "app/server/ServerSettings.h"
#include "app/server/TrafficCounters.h"
#include "platform/directory/RedisRoomDirectory.h"
#include "platform/engine/Log.h"
#include "platform/net/service/EnetServerTransport.h"
#include "platform/net/service/RoomServiceHost.h"
#include "platform/net/service/ServerAddress.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
volatile std::sig_atomic_t g_reloadRequested = 0;

// Only sets the flag, because logging and network calls are not allowed in a signal handler. The
// shutdown itself runs in main after the loop.
void RequestStop(int) {
    g_stopRequested = 1;
}

void RequestReload(int) {
    g_reloadRequested = 1;
}

void InstallSignalHandlers() {
    struct sigaction action = {};
    action.sa_handler = &RequestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal ends the wait for traffic at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    action.sa_handler = &RequestReload;
    sigaction(SIGHUP, &action, nullptr);
    // A write to a Redis that has gone fails with an error, not with the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
}

Log::Level LevelOf(const std::string& name) {
    return name == "info"    ? Log::Level::Info
           : name == "error" ? Log::Level::Error
                             : Log::Level::Off;
}

// The directory of the settings, with their password (never an argument: arguments are seen by
// every user of the machine); nullptr with a logged error when the settings do not make one.
std::unique_ptr<RoomDirectory> OpenDirectory(const ServerSettings& settings) {
    std::string error;
    std::optional<RedisEndpoint> endpoint = RedisEndpoint::Parse(settings.DirectoryAddress, error);
    if (!endpoint) {
        Log::Error("--directory: {}", error);
        return nullptr;
    }
    const std::string& publicAddress = settings.PublicAddress;
    if (publicAddress.empty()) {
        Log::Error("--directory needs --public-address HOST:PORT, where clients reach this server");
        return nullptr;
    }
    endpoint->Password = settings.DirectoryPassword;
    Log::Info("Room directory at {}, this server registered as {}", endpoint->Describe(),
              publicAddress);
    // The public address names the server: no two servers of a cluster share one.
    return std::make_unique<RedisRoomDirectory>(std::move(*endpoint), publicAddress, publicAddress);
}

// The description of --help: where settings come from, and the secrets, which are settings of
// the file and the environment only.
std::string Description() {
    std::string text =
        "fourfold-server: the Fourfold room service over ENet (UDP). Each setting comes from, "
        "in the order later ones win: its default, the TOML file of --config (keys as the "
        "option names: port = 27960), its environment variable, and the command line.";
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        if (setting.Secret) {
            text += "\n" + setting.Name + ": " + ServerSettingsTable::HelpOf(setting) + ".";
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{Description()};
    cli.set_version_flag("--version", std::string("fourfold-server ") + FOURFOLD_VERSION);
    ServerSettingsSources sources;
    sources.Environment = &ServerSettingsSources::ProcessEnvironment;
    cli.add_option("--config", sources.ConfigFile,
                   "TOML file of settings (the server package installs one at "
                   "/etc/fourfold/fourfold-server.toml); a bad key or value "
                   "stops the server, naming the file, line and key");
    for (const ServerSettingsTable::Setting& setting : ServerSettingsTable::All()) {
        if (setting.Secret) {
            continue;
        }
        cli.add_option_function<std::string>(
               "--" + setting.Name,
               [&sources, name = setting.Name](const std::string& value) {
                   sources.Options[name] = value;
               },
               ServerSettingsTable::HelpOf(setting))
            ->type_name(ServerSettingsTable::ValueNameOf(setting));
    }
    bool quiet = false;
    cli.add_flag("--quiet", quiet, "Log errors only (--log-level error)");
    // Test hook: while this file exists the loop stands still, as a hung server's would.
    std::string stallFile;
    cli.add_option("--stall-file", stallFile)->group("");
    CLI11_PARSE(cli, argc, argv);
    if (quiet) {
        sources.Options.emplace("log-level", "error");
    }

    ServerSettings settings;
    if (std::string error = sources.Load(settings); !error.empty()) {
        std::fprintf(stderr, "fourfold-server: %s\n", error.c_str());
        return 2;
    }
    Log::SetLevel(LevelOf(settings.LogLevel));
    const EnetServerOptions& options = settings.Transport;
    const std::optional<ServerAddress> metricsAt =
        ServerAddress::Parse(settings.MetricsAddress, {.AllowAnyPort = true});

    std::unique_ptr<RoomDirectory> directory;
    std::unique_ptr<DirectoryRegistry> registry;
    if (!settings.DirectoryAddress.empty()) {
        directory = OpenDirectory(settings);
        if (!directory) {
            return 2;
        }
        // Three beats within the directory's expiry: one lost beat never drops the server.
        registry = std::make_unique<DirectoryRegistry>(
            *directory, RedisDirectoryOptions{}.Expiry / 3, settings.PublicAddress);
    }

    InstallSignalHandlers();
    EnetServerTransport transport(options);
    TrafficCounters traffic(transport);
    RoomServiceHost service(traffic, settings.Rooms, registry.get());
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
        endpoint.Publish(metrics.Text(service.Service().RoomCount(), transport, traffic));
    };
    // The first scrape, as soon as the address is printed, already finds the whole page.
    publish();
    if (metricsAt) {
        if (!endpoint.Start(metricsAt->Host, metricsAt->Port)) {
            return 1;
        }
        std::printf("metrics on %s:%u\n", metricsAt->Host.c_str(), endpoint.Port());
    }
    std::fflush(stdout);
    Log::Info("fourfold-server listening on {}:{} ({} peer slots)", options.BindAddress,
              transport.Port(), options.MaxPeers);

    // Takes the reloadable settings again; a source that fails changes nothing.
    auto reload = [&] {
        ServerSettings loaded;
        if (std::string error = sources.Load(loaded); !error.empty()) {
            Log::Error("SIGHUP: settings not reloaded, nothing changed: {}", error);
            return;
        }
        const std::vector<std::string> changes = ServerSettingsTable::Reload(loaded, settings);
        Log::SetLevel(LevelOf(settings.LogLevel));
        service.SetLimits(settings.Rooms);
        transport.SetConnectRate(settings.Transport.ConnectsPerSecond,
                                 settings.Transport.ConnectBurst);
        Log::Info("SIGHUP: settings reloaded{}", changes.empty() ? " (no change)" : ":");
        for (const std::string& change : changes) {
            Log::Info("  {}", change);
        }
    };
    // One turn of the loop: traffic, the service's clock, the directory, the metrics.
    auto lastPublish = std::chrono::steady_clock::now();
    auto lastTick = lastPublish;
    auto turn = [&](uint32_t waitMs) {
        const auto start = std::chrono::steady_clock::now();
        // A request that waits for the directory's answer is handled at the next turn.
        transport.Service(service.Service().IsWaitingForRegistry() ? 1 : waitMs);
        const auto now = std::chrono::steady_clock::now();
        service.Tick(std::chrono::duration<float>(now - lastTick).count());
        transport.Flush();  // what the tick sent (answers the directory gave) goes out now
        lastTick = now;
        if (registry) {
            registry->Tick(static_cast<uint32_t>(transport.ConnectedPeers()));
        }
        const auto end = std::chrono::steady_clock::now();
        if (!metricsAt) {
            return;
        }
        metrics.AddTurn(std::chrono::duration<double>(end - start).count());
        endpoint.Beat();
        if (end - lastPublish >= std::chrono::milliseconds(100)) {
            lastPublish = end;
            publish();
        }
    };
    while (g_stopRequested == 0) {
        if (g_reloadRequested != 0) {
            g_reloadRequested = 0;
            reload();
        }
        std::error_code ec;
        if (!stallFile.empty() && std::filesystem::exists(stallFile, ec)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        turn(100);
    }
    // The drain: every player is told, new connects are refused (and counted), the metrics
    // stay current, until every player has gone or the drain's time is up.
    Log::Info("Shutting down: disconnecting {} connections", transport.ConnectedPeers());
    transport.BeginShutdown();
    const auto drainEnd =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.DrainMs);
    while (transport.ConnectedPeers() > 0 && std::chrono::steady_clock::now() < drainEnd) {
        turn(10);
    }
    if (metricsAt) {
        publish();
    }
    transport.Shutdown(0);
    if (registry) {
        registry->Stop();  // what is queued goes to the directory, then the server leaves it
    }
    Log::FlushRepeats();
    Log::Info("fourfold-server stopped");
    return 0;
}
