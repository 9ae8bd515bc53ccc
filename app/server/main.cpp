// fourfold-server: the room service over ENet. Runs until SIGINT or SIGTERM, then tells every
// client ServerShutdown and exits 0. Prints "listening on <address>:<port>" on stdout once bound
// (with --port 0 that is how a caller learns the port).

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/server/ConnectionLog.h"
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
    CLI::App cli{"fourfold-server: the Fourfold room service over ENet (UDP)"};
    cli.set_version_flag("--version", std::string("fourfold-server ") + FOURFOLD_VERSION);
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
    CLI11_PARSE(cli, argc, argv);
    Log::SetVerbose(!quiet);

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
