// fourfold-server: the room service over ENet. Runs until SIGINT or SIGTERM, then tells every
// client ServerShutdown and exits 0. Prints "listening on <address>:<port>" on stdout once bound
// (with --port 0 that is how a caller learns the port).

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/server/ConnectionLog.h"
#include "app/server/ServerSettings.h"
#include "platform/engine/Log.h"
#include "platform/net/EnetServerTransport.h"
#include "platform/net/RoomServiceHost.h"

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

    InstallStopHandlers();
    EnetServerTransport transport(options);
    RoomServiceHost service(transport);
    ConnectionLog handler(service);
    transport.SetHandler(&handler);
    if (!transport.Start()) {
        return 1;
    }
    std::printf("listening on %s:%u\n", options.BindAddress.c_str(), transport.Port());
    std::fflush(stdout);
    Log::Info("fourfold-server listening on {}:{} ({} peer slots)", options.BindAddress,
              transport.Port(), options.MaxPeers);

    while (g_stopRequested == 0) {
        transport.Service(100);
    }
    Log::Info("Shutting down: disconnecting {} connections", transport.ConnectedPeers());
    transport.Shutdown(1000);
    Log::FlushRepeats();
    Log::Info("fourfold-server stopped");
    return 0;
}
