// server_load: ramps rooms of 4 clients against fourfold-server and then against the bare ENet
// forwarder, each in its own process pinned to one core, and reports for each step the relay
// latency, loss, server CPU, memory and the kernel's UDP buffer drops.

#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "bench/server/LoadWorker.h"
#include "bench/server/ProcessProbe.h"
#include "tests/net/enet/ServerProcess.h"

using namespace std::chrono_literals;

namespace {

// Runs the same ramp against two servers in turn and compares them. main clamps the steps, moves
// the generator off the server's CPU if one is given, then calls Run for each target. Run starts
// the server, takes idle baselines, and for each step sets the room count, waits for the rooms to
// get in, gives the workers one common window and judges their merged LoadStats. The first step
// that misses a goal ends the ramp. The memory baseline has to be read before clients connect.
struct Settings {
    std::vector<size_t> Steps = {250, 500, 750, 1000, 1023};
    double Seconds = 5.0;
    double Warmup = 2.0;
    size_t Threads = 8;
    int ServerCpu = -1;  // -1: wherever the scheduler puts it
    double P99LimitMicros = 2000.0;
};

// Stays at these defaults if the server cannot be started, which the summary then reports as zero
// rooms held.
struct Outcome {
    size_t BestRooms = 0;                  // most rooms that met the latency and loss goals
    double IdleCpuPercent = 0.0;           // no clients
    double ConnectedIdleCpuPercent = 0.0;  // every room connected, nothing sent
    // Also holds a step that was measured but missed the goals, so the last entry can lie above
    // BestRooms.
    std::vector<std::pair<size_t, double>> CpuPerStep;  // rooms -> CPU fraction of a core
    double KiBPerRoom = 0.0;
};

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Blocks for the given time and divides by it, so seconds has to be above 0. 1.2 CPU seconds over
// 5 seconds give 0.24; a process with several busy threads can exceed 1.
double CpuFraction(const ProcessProbe& probe, double seconds) {
    double before = probe.CpuSeconds();
    Sleep(seconds);
    return (probe.CpuSeconds() - before) / seconds;
}

// Threads and child processes started later inherit this mask, so it has to be set before Run.
// With one CPU, leaving that one out would give an empty mask, hence the check on the count.
void PinSelfAwayFrom(int serverCpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    for (long cpu = 0; cpu < cpus; ++cpu) {
        if (cpu != serverCpu) {
            CPU_SET(static_cast<int>(cpu), &set);
        }
    }
    if (cpus > 1) {
        sched_setaffinity(0, sizeof set, &set);
    }
}

Outcome Run(LoadTarget target, const Settings& settings) {
    const bool service = target == LoadTarget::RoomService;
    std::printf("\n== %s\n", service ? "fourfold-server (room service)" : "bare ENet forwarder");
    Outcome outcome;
    ServerProcess server;
    // Only the slots the ramp needs: ENet scans every slot on each service call.
    size_t maxRooms = *std::max_element(settings.Steps.begin(), settings.Steps.end());
    // Four clients a room plus 3: 250 rooms ask for 1003 slots, and 1023 rooms for exactly 4095,
    // the most peers an ENet host can have.
    std::vector<std::string> arguments = {"--max-peers",
                                          std::to_string(std::min<size_t>(maxRooms * 4 + 3, 4095))};
    if (service) {
        // The forwarder does not define these options and would exit with a parse error if it got
        // them.
        arguments.insert(arguments.end(), {"--connect-rate", "0", "--quiet"});
    }
    if (!server.Start(service ? FOURFOLD_SERVER_PATH : FOURFOLD_FORWARDER_PATH, arguments, 5s)) {
        std::fprintf(stderr, "cannot start the server\n");
        return outcome;
    }
    ProcessProbe probe(server.Pid());
    // A failed pin only warns; the run goes on with the server wherever the scheduler puts it.
    if (settings.ServerCpu >= 0 && !probe.PinToCpu(settings.ServerCpu)) {
        std::fprintf(stderr, "cannot pin the server to CPU %d\n", settings.ServerCpu);
    }
    Sleep(0.5);
    outcome.IdleCpuPercent = 100.0 * CpuFraction(probe, 3.0);
    uint64_t baseKiB = probe.ResidentKiB();
    std::printf("idle (no clients): %.3f%% of a core, RSS %llu KiB\n", outcome.IdleCpuPercent,
                static_cast<unsigned long long>(baseKiB));

    // Rounded up so that the largest step fits: 1023 rooms on 8 threads give 128 each. The
    // workers' last argument is then 0, 128, 256 and so on.
    size_t perWorker = (maxRooms + settings.Threads - 1) / settings.Threads;
    std::vector<std::unique_ptr<LoadWorker>> workers;
    for (size_t i = 0; i < settings.Threads; ++i) {
        workers.push_back(std::make_unique<LoadWorker>(target, server.Port(), perWorker,
                                                       static_cast<uint32_t>(i * perWorker)));
    }
    std::printf("%6s %9s %9s %8s %8s %8s %10s %9s %8s %9s %7s %8s\n", "rooms", "msg/s in",
                "msg/s out", "p50 us", "p99 us", "max us", "body loss", "rpc lost", "cpu %",
                "KiB/room", "rcvbuf", "gen cores");
    // Lives outside the loop because the idle report at the end prints it, even after a step that
    // fell short.
    size_t ready = 0;
    for (size_t rooms : settings.Steps) {
        for (size_t i = 0; i < workers.size(); ++i) {
            // The first workers take the remainder: 250 rooms over 8 workers give two of them 32
            // and the other six 31.
            size_t share = rooms / workers.size() + (i < rooms % workers.size() ? 1 : 0);
            workers[i]->SetRooms(share);
        }
        auto deadline = std::chrono::steady_clock::now() + 60s;
        do {
            Sleep(0.1);
            ready = 0;
            for (auto& worker : workers) {
                ready += worker->ReadyRooms();
            }
        } while (ready < rooms && std::chrono::steady_clock::now() < deadline);
        if (ready < rooms) {
            std::printf("only %zu of %zu rooms got in; stopping\n", ready, rooms);
            break;
        }
        Sleep(settings.Warmup);
        // The window opens a little later so that every worker knows it before it opens.
        uint64_t start = LoadWorker::NowMicros() + 100000;
        uint64_t end = start + static_cast<uint64_t>(settings.Seconds * 1e6);
        for (auto& worker : workers) {
            // This result is thrown away; the one that is kept is taken after the window has
            // closed.
            worker->TakeStats();
            worker->SetWindow(start, end);
        }
        // Waits out the 0.1 s lead, so the CPU readings below cover about the same span as the
        // window.
        Sleep(0.1);
        uint64_t dropsBefore = ProcessProbe::UdpReceiveBufferErrors();
        const ProcessProbe generator(getpid());
        double generatorBefore = generator.CpuSeconds();
        // Blocks for the length of the window, so the generator's two CPU readings around it span
        // the same time as the server's.
        double cpu = CpuFraction(probe, settings.Seconds);
        // Cores the generator itself used: near its thread count, it is what limits the load.
        double generatorCores = (generator.CpuSeconds() - generatorBefore) / settings.Seconds;
        Sleep(0.3);  // the last messages of the window land
        LoadStats stats;
        for (auto& worker : workers) {
            stats.Add(worker->TakeStats());
        }
        uint64_t drops = ProcessProbe::UdpReceiveBufferErrors() - dropsBefore;
        uint64_t rssKiB = probe.ResidentKiB();
        // Resident memory can fall below the baseline, where the unsigned difference would wrap,
        // so that case counts as 0. Growth of 4000 KiB over 500 rooms gives 8.0.
        double kibPerRoom = rssKiB > baseKiB ? double(rssKiB - baseKiB) / double(rooms) : 0.0;
        uint64_t bodyExpected = stats.BodySent * 3;
        uint64_t rpcExpected = stats.RpcSent * 3;
        // 1000 body syncs sent should arrive 3000 times; 2997 arrivals are a loss of 0.001,
        // printed as 0.1%. Nothing sent counts as no loss and avoids dividing by zero.
        double bodyLoss =
            bodyExpected == 0 ? 0.0 : 1.0 - double(stats.BodyReceived) / double(bodyExpected);
        // Signed, so that more arrivals than expected show as a negative number instead of
        // wrapping. Such a surplus also ends the ramp below, while a surplus of body syncs does
        // not.
        int64_t rpcLost = int64_t(rpcExpected) - int64_t(stats.RpcReceived);
        double in = double(stats.BodySent + stats.RpcSent) / settings.Seconds;
        double out = double(stats.BodyReceived + stats.RpcReceived) / settings.Seconds;
        double p99 = stats.Quantile(0.99);
        std::printf("%6zu %9.0f %9.0f %8.0f %8.0f %8.0f %9.4f%% %9lld %8.1f %9.2f %7llu %8.2f\n",
                    rooms, in, out, stats.Quantile(0.5), p99, stats.Quantile(1.0), 100.0 * bodyLoss,
                    static_cast<long long>(rpcLost), 100.0 * cpu, kibPerRoom,
                    static_cast<unsigned long long>(drops), generatorCores);
        std::fflush(stdout);
        outcome.CpuPerStep.emplace_back(rooms, cpu);
        outcome.KiBPerRoom = kibPerRoom;
        // Quantile returns the upper edge of a 10 us bucket, so a p99 of 1995 us reads as 2000 and
        // misses the default limit; 1990 is the highest reading that passes. The step's CPU and
        // memory are already recorded at this point, but BestRooms keeps the last step that
        // passed.
        if (p99 >= settings.P99LimitMicros || bodyLoss > 0.0 || rpcLost != 0 || drops != 0) {
            break;
        }
        outcome.BestRooms = rooms;
    }
    for (auto& worker : workers) {
        worker->SetSending(false);
    }
    // Lets traffic already under way die down before the silent, connected state is measured.
    Sleep(1.0);
    outcome.ConnectedIdleCpuPercent = 100.0 * CpuFraction(probe, 3.0);
    std::printf("idle with %zu rooms connected, nothing sent: %.2f%% of a core\n", ready,
                outcome.ConnectedIdleCpuPercent);
    // The workers go first, while the server is still running, and only then is it told to stop.
    workers.clear();
    server.Signal(SIGTERM);
    server.Wait(5s);
    return outcome;
}

std::optional<double> CpuAt(const Outcome& outcome, size_t rooms) {
    for (auto& [stepRooms, cpu] : outcome.CpuPerStep) {
        if (stepRooms == rooms) {
            return cpu;
        }
    }
    // No entry means the step was not measured, for example because the ramp ended before it.
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"server_load: load benchmark of fourfold-server against a bare ENet forwarder"};
    Settings settings;
    cli.add_option("--steps", settings.Steps, "Room counts of the ramp (at most 1023: 4095 peers)")
        ->delimiter(',');
    cli.add_option("--seconds", settings.Seconds, "Measurement window of each step");
    cli.add_option("--warmup", settings.Warmup, "Settling time before each window");
    cli.add_option("--threads", settings.Threads, "Load generator threads")
        ->check(CLI::Range(1, 64));
    cli.add_option("--server-cpu", settings.ServerCpu,
                   "Pin the server to this CPU and the generator to the others (-1: no pinning)");
    CLI11_PARSE(cli, argc, argv);
    for (size_t& rooms : settings.Steps) {
        // Has to happen before Run, which sizes the server's peer slots from the largest step. A
        // request for 2000 rooms becomes 1023.
        rooms = std::min<size_t>(rooms, 1023);
    }
    // A write to a closed pipe then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (settings.ServerCpu >= 0) {
        PinSelfAwayFrom(settings.ServerCpu);
    }

    // The runs follow one another, so the two servers don't compete for the CPU.
    Outcome service = Run(LoadTarget::RoomService, settings);
    Outcome bare = Run(LoadTarget::BareForwarder, settings);

    std::printf("\n== summary\n");
    std::printf("rooms held by one core (p99 < %.0f us, nothing lost): service %zu, bare %zu",
                settings.P99LimitMicros, service.BestRooms, bare.BestRooms);
    if (bare.BestRooms > 0) {
        std::printf(" (ratio %.2f)", double(service.BestRooms) / double(bare.BestRooms));
    }
    std::printf("\n");
    // Compares the servers at a load both held: 750 and 1000 rooms give 750. With the default
    // steps, a server that held none makes this 0, CpuAt finds no entry and the CPU line is left
    // out.
    size_t common = std::min(service.BestRooms, bare.BestRooms);
    auto serviceCpu = CpuAt(service, common);
    auto bareCpu = CpuAt(bare, common);
    if (serviceCpu && bareCpu && *serviceCpu > 0.0) {
        // With 20% for the bare forwarder and 40% for the service the ratio is 0.50; below 1 the
        // service uses more CPU for the same rooms.
        std::printf(
            "server CPU at %zu rooms: service %.1f%%, bare %.1f%% (efficiency ratio "
            "bare/service %.2f)\n",
            common, 100.0 * *serviceCpu, 100.0 * *bareCpu, *bareCpu / *serviceCpu);
    }
    std::printf(
        "idle CPU: service %.3f%%, bare %.3f%%; with rooms connected and silent: service "
        "%.2f%%, bare %.2f%%\n",
        service.IdleCpuPercent, bare.IdleCpuPercent, service.ConnectedIdleCpuPercent,
        bare.ConnectedIdleCpuPercent);
    std::printf("server memory growth per room (last step): service %.2f KiB, bare %.2f KiB\n",
                service.KiBPerRoom, bare.KiBPerRoom);
    return 0;
}
