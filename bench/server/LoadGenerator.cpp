// server_load: ramps rooms of 4 clients against fourfold-server and then against the bare ENet
// forwarder, each in its own process pinned to one core, and reports for each step the relay
// latency, loss, server CPU, memory and the kernel's UDP buffer drops. With --cluster it ramps
// the same load, spread evenly, over clusters of 1, 2, 4... servers that share one Redis room
// directory, each server pinned to a core of its own, and reports each server, the whole
// cluster, the Redis's CPU and the scaling efficiency.

#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bench/server/LoadWorker.h"
#include "bench/server/ProcessProbe.h"
#include "tests/net/enet/ServerProcess.h"
#include "tests/support/RedisProcess.h"

using namespace std::chrono_literals;

namespace {

struct Settings {
    std::vector<size_t> Steps = {250, 500, 750, 1000, 1023};  // rooms per server
    double Seconds = 5.0;
    double Warmup = 2.0;
    size_t Threads = 8;  // per server: one thread's latency grows with the rooms it drives
    int ServerCpu = -1;  // -1: wherever the scheduler puts it; a cluster's servers from 0 on
    double P99LimitMicros = 2000.0;
    std::vector<size_t> Cluster;  // server counts of the cluster runs; none: the single runs
};

struct Outcome {
    size_t BestRooms = 0;                  // most rooms that met the latency and loss goals
    double IdleCpuPercent = 0.0;           // no clients
    double ConnectedIdleCpuPercent = 0.0;  // every room connected, nothing sent
    std::vector<std::pair<size_t, double>> CpuPerStep;    // rooms -> CPU fraction of a core
    std::vector<std::pair<size_t, uint64_t>> RssPerStep;  // rooms -> resident KiB
    double KiBPerRoom = 0.0;
    // Growth per room with the first step's rooms in and nothing sent yet: the state the rooms
    // hold, without the traffic in flight that the later readings carry.
    double SilentKiBPerRoom = 0.0;
};

// One server under load: its process and the workers whose clients all talk to it.
struct Target {
    ServerProcess Server;
    std::unique_ptr<ProcessProbe> Probe;
    std::vector<std::unique_ptr<LoadWorker>> Workers;
};
using Targets = std::vector<std::unique_ptr<Target>>;

// One server's figures of one measurement window.
struct Reading {
    LoadStats Stats;
    double Cpu = 0.0;  // fraction of a core
    uint64_t RssKiB = 0;

    double BodyLoss() const {
        uint64_t expected = Stats.BodySent * 3;
        return expected == 0 ? 0.0 : 1.0 - double(Stats.BodyReceived) / double(expected);
    }
    int64_t RpcLost() const { return int64_t(Stats.RpcSent * 3) - int64_t(Stats.RpcReceived); }
    bool Held(double p99LimitMicros) const {
        return Stats.Quantile(0.99) < p99LimitMicros && BodyLoss() <= 0.0 && RpcLost() == 0;
    }
};

// One measurement window over every target at once.
struct Window {
    std::vector<Reading> PerTarget;
    uint64_t Drops = 0;           // the kernel's UDP receive buffer drops, machine-wide
    double GeneratorCores = 0.0;  // near its thread count, the generator limits the load
    double DirectoryCpu = 0.0;    // the Redis, when there is one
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

// Keeps the generator (and the children it starts later, which inherit it) off the servers'
// cores: CPUs [first, first + count). It stays within the CPUs it was started on (taskset), so
// that other work on the machine can be kept off its cores too.
void PinSelfAwayFrom(int first, int count) {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        CPU_ZERO(&set);
        for (long cpu = 0; cpu < sysconf(_SC_NPROCESSORS_ONLN); ++cpu) {
            CPU_SET(static_cast<int>(cpu), &set);
        }
    }
    for (int cpu = first; cpu < first + count; ++cpu) {
        CPU_CLR(cpu, &set);
    }
    if (CPU_COUNT(&set) > 0) {
        sched_setaffinity(0, sizeof set, &set);
    }
}

// Only the slots the ramp needs: ENet scans every slot on each service call.
std::string MaxPeers(const Settings& settings) {
    size_t maxRooms = *std::max_element(settings.Steps.begin(), settings.Steps.end());
    return std::to_string(std::min<size_t>(maxRooms * 4 + 3, 4095));
}

// Starts the target's server (pinned to `cpu` unless negative) and `threads` workers for it;
// `nextRoom` numbers the rooms so that no two workers of a run share a room name.
bool Start(Target& target, LoadTarget kind, const std::vector<std::string>& arguments,
           uint16_t port, int cpu, const Settings& settings, size_t threads, uint32_t& nextRoom) {
    const char* path =
        kind == LoadTarget::RoomService ? FOURFOLD_SERVER_PATH : FOURFOLD_FORWARDER_PATH;
    if (!target.Server.Start(path, arguments, 5s, port)) {
        std::fprintf(stderr, "cannot start the server\n");
        return false;
    }
    target.Probe = std::make_unique<ProcessProbe>(target.Server.Pid());
    if (cpu >= 0 && !target.Probe->PinToCpu(cpu)) {
        std::fprintf(stderr, "cannot pin the server to CPU %d\n", cpu);
    }
    size_t maxRooms = *std::max_element(settings.Steps.begin(), settings.Steps.end());
    size_t perWorker = (maxRooms + threads - 1) / threads;
    for (size_t i = 0; i < threads; ++i) {
        target.Workers.push_back(
            std::make_unique<LoadWorker>(kind, target.Server.Port(), perWorker, nextRoom));
        nextRoom += static_cast<uint32_t>(perWorker);
    }
    return true;
}

void Stop(Targets& targets) {
    for (auto& target : targets) {
        target->Workers.clear();
        target->Server.Signal(SIGTERM);
    }
    for (auto& target : targets) {
        target->Server.Wait(5s);
    }
}

// Gives every target `rooms` rooms, spread over its workers, and waits (bounded) until all are
// in; false, and says so, when some did not get in.
bool Ramp(Targets& targets, size_t rooms) {
    for (auto& target : targets) {
        auto& workers = target->Workers;
        for (size_t i = 0; i < workers.size(); ++i) {
            workers[i]->SetRooms(rooms / workers.size() + (i < rooms % workers.size() ? 1 : 0));
        }
    }
    size_t wanted = rooms * targets.size();
    size_t ready = 0;
    auto deadline = std::chrono::steady_clock::now() + 60s;
    do {
        Sleep(0.1);
        ready = 0;
        for (auto& target : targets) {
            for (auto& worker : target->Workers) {
                ready += worker->ReadyRooms();
            }
        }
    } while (ready < wanted && std::chrono::steady_clock::now() < deadline);
    if (ready < wanted) {
        std::printf("only %zu of %zu rooms got in; stopping\n", ready, wanted);
    }
    return ready == wanted;
}

// After the warmup, one window of `settings.Seconds` over all targets at once.
Window Measure(Targets& targets, const Settings& settings, const ProcessProbe* directory) {
    Sleep(settings.Warmup);
    // The window opens a little later so that every worker knows it before it opens.
    uint64_t start = LoadWorker::NowMicros() + 100000;
    uint64_t end = start + static_cast<uint64_t>(settings.Seconds * 1e6);
    for (auto& target : targets) {
        for (auto& worker : target->Workers) {
            worker->TakeStats();
            worker->SetWindow(start, end);
        }
    }
    Sleep(0.1);
    Window window;
    uint64_t dropsBefore = ProcessProbe::UdpReceiveBufferErrors();
    const ProcessProbe generator(getpid());
    double generatorBefore = generator.CpuSeconds();
    double directoryBefore = directory != nullptr ? directory->CpuSeconds() : 0.0;
    std::vector<double> cpuBefore;
    for (auto& target : targets) {
        cpuBefore.push_back(target->Probe->CpuSeconds());
    }
    Sleep(settings.Seconds);
    window.GeneratorCores = (generator.CpuSeconds() - generatorBefore) / settings.Seconds;
    if (directory != nullptr) {
        window.DirectoryCpu = (directory->CpuSeconds() - directoryBefore) / settings.Seconds;
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        Reading reading;
        reading.Cpu = (targets[i]->Probe->CpuSeconds() - cpuBefore[i]) / settings.Seconds;
        window.PerTarget.push_back(reading);
    }
    Sleep(0.3);  // the last messages of the window land
    window.Drops = ProcessProbe::UdpReceiveBufferErrors() - dropsBefore;
    for (size_t i = 0; i < targets.size(); ++i) {
        for (auto& worker : targets[i]->Workers) {
            window.PerTarget[i].Stats.Add(worker->TakeStats());
        }
        window.PerTarget[i].RssKiB = targets[i]->Probe->ResidentKiB();
    }
    return window;
}

// The columns of a step's row; `label` names the server (a cluster's) or is empty.
void PrintHeader(bool cluster) {
    std::printf("%s%6s %9s %9s %8s %8s %8s %10s %9s %8s %9s %7s %8s%s\n", cluster ? "server " : "",
                "rooms", "msg/s in", "msg/s out", "p50 us", "p99 us", "max us", "body loss",
                "rpc lost", "cpu %", "KiB/room", "rcvbuf", "gen cores", cluster ? " redis %" : "");
}

void PrintRow(const std::string& label, size_t rooms, const Reading& reading,
              std::optional<double> kibPerRoom, const Window& window, const Settings& settings) {
    const LoadStats& stats = reading.Stats;
    double in = double(stats.BodySent + stats.RpcSent) / settings.Seconds;
    double out = double(stats.BodyReceived + stats.RpcReceived) / settings.Seconds;
    std::printf("%s%6zu %9.0f %9.0f %8.0f %8.0f %8.0f %9.4f%% %9lld %8.1f ", label.c_str(), rooms,
                in, out, stats.Quantile(0.5), stats.Quantile(0.99), stats.Quantile(1.0),
                100.0 * reading.BodyLoss(), static_cast<long long>(reading.RpcLost()),
                100.0 * reading.Cpu);
    if (kibPerRoom) {
        std::printf("%9.2f", *kibPerRoom);
    } else {
        std::printf("%9s", "-");  // a cluster's servers share the machine's memory readings
    }
    std::printf(" %7llu %8.2f", static_cast<unsigned long long>(window.Drops),
                window.GeneratorCores);
    if (settings.Cluster.empty()) {
        std::printf("\n");
    } else {
        std::printf(" %8.2f\n", 100.0 * window.DirectoryCpu);
    }
}

Outcome Run(LoadTarget kind, const Settings& settings) {
    const bool service = kind == LoadTarget::RoomService;
    std::printf("\n== %s\n", service ? "fourfold-server (room service)" : "bare ENet forwarder");
    Outcome outcome;
    Targets targets;
    targets.push_back(std::make_unique<Target>());
    Target& target = *targets.front();
    std::vector<std::string> arguments = {"--max-peers", MaxPeers(settings)};
    if (service) {
        arguments.insert(arguments.end(), {"--connect-rate", "0", "--quiet"});
    }
    uint32_t nextRoom = 0;
    if (!Start(target, kind, arguments, 0, settings.ServerCpu, settings, settings.Threads,
               nextRoom)) {
        return outcome;
    }
    Sleep(0.5);
    outcome.IdleCpuPercent = 100.0 * CpuFraction(*target.Probe, 3.0);
    uint64_t baseKiB = target.Probe->ResidentKiB();
    std::printf("idle (no clients): %.3f%% of a core, RSS %llu KiB\n", outcome.IdleCpuPercent,
                static_cast<unsigned long long>(baseKiB));
    for (auto& worker : target.Workers) {
        worker->SetSending(false);
    }
    size_t ready = 0;
    for (size_t rooms : settings.Steps) {
        if (!Ramp(targets, rooms)) {
            break;
        }
        if (ready == 0) {
            Sleep(0.5);
            const uint64_t silentKiB = target.Probe->ResidentKiB();
            outcome.SilentKiBPerRoom =
                silentKiB > baseKiB ? double(silentKiB - baseKiB) / double(rooms) : 0.0;
            std::printf("%zu rooms in, nothing sent yet: RSS %llu KiB (%.2f KiB per room)\n", rooms,
                        static_cast<unsigned long long>(silentKiB), outcome.SilentKiBPerRoom);
            PrintHeader(false);
            for (auto& worker : target.Workers) {
                worker->SetSending(true);
            }
        }
        ready = rooms;
        Window window = Measure(targets, settings, nullptr);
        const Reading& reading = window.PerTarget.front();
        double kibPerRoom =
            reading.RssKiB > baseKiB ? double(reading.RssKiB - baseKiB) / double(rooms) : 0.0;
        PrintRow("", rooms, reading, kibPerRoom, window, settings);
        std::fflush(stdout);
        outcome.CpuPerStep.emplace_back(rooms, reading.Cpu);
        outcome.RssPerStep.emplace_back(rooms, reading.RssKiB);
        outcome.KiBPerRoom = kibPerRoom;
        if (!reading.Held(settings.P99LimitMicros) || window.Drops != 0) {
            break;
        }
        outcome.BestRooms = rooms;
    }
    for (auto& worker : target.Workers) {
        worker->SetSending(false);
    }
    Sleep(1.0);
    outcome.ConnectedIdleCpuPercent = 100.0 * CpuFraction(*target.Probe, 3.0);
    std::printf("idle with %zu rooms connected, nothing sent: %.2f%% of a core\n", ready,
                outcome.ConnectedIdleCpuPercent);
    Stop(targets);
    return outcome;
}

// KiB per room added from the ramp's first step to `last` (nullopt when it has no two steps
// up to there): the fixed costs of the first rooms fall out, which the growth from idle keeps.
std::optional<double> MarginalKiBPerRoom(const Outcome& outcome, size_t last) {
    const auto& steps = outcome.RssPerStep;
    auto end =
        std::find_if(steps.begin(), steps.end(), [&](auto& step) { return step.first == last; });
    if (steps.empty() || end == steps.end() || end->first <= steps.front().first) {
        return std::nullopt;
    }
    return (double(end->second) - double(steps.front().second)) /
           double(end->first - steps.front().first);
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

void RunSingle(const Settings& settings) {
    Outcome service = Run(LoadTarget::RoomService, settings);
    Outcome bare = Run(LoadTarget::BareForwarder, settings);

    std::printf("\n== summary\n");
    std::printf("rooms held by one core (p99 < %.0f us, nothing lost): service %zu, bare %zu",
                settings.P99LimitMicros, service.BestRooms, bare.BestRooms);
    if (bare.BestRooms > 0) {
        std::printf(" (ratio %.2f)", double(service.BestRooms) / double(bare.BestRooms));
    }
    std::printf("\n");
    size_t common = std::min(service.BestRooms, bare.BestRooms);
    auto serviceCpu = CpuAt(service, common);
    auto bareCpu = CpuAt(bare, common);
    if (serviceCpu && bareCpu && *serviceCpu > 0.0) {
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
    if (bare.SilentKiBPerRoom > 0.0) {
        std::printf(
            "server memory per room, first step in and nothing sent yet: service %.2f KiB, bare "
            "%.2f KiB (ratio %.2f)\n",
            service.SilentKiBPerRoom, bare.SilentKiBPerRoom,
            service.SilentKiBPerRoom / bare.SilentKiBPerRoom);
    }
    const size_t lastCommon =
        std::min(service.RssPerStep.empty() ? 0 : service.RssPerStep.back().first,
                 bare.RssPerStep.empty() ? 0 : bare.RssPerStep.back().first);
    auto serviceMarginal = MarginalKiBPerRoom(service, lastCommon);
    auto bareMarginal = MarginalKiBPerRoom(bare, lastCommon);
    if (serviceMarginal && bareMarginal && *bareMarginal > 0.0) {
        std::printf(
            "server memory per added room (first step to %zu rooms): service %.2f KiB, bare %.2f "
            "KiB (ratio %.2f)\n",
            lastCommon, *serviceMarginal, *bareMarginal, *serviceMarginal / *bareMarginal);
    }
}

// What one cluster held: the most rooms per server at which every server met the goals.
struct ClusterOutcome {
    size_t Servers = 0;
    size_t BestRoomsEach = 0;
    double DirectoryCpuAtBest = 0.0;
    double GeneratorCoresAtBest = 0.0;
};

ClusterOutcome RunCluster(size_t servers, const Settings& settings, const std::string& directory,
                          const ProcessProbe& redis, uint32_t& nextRoom) {
    std::printf("\n== %zu fourfold-server process%s, one Redis directory\n", servers,
                servers == 1 ? "" : "es");
    ClusterOutcome outcome{.Servers = servers};
    Targets targets;
    for (size_t i = 0; i < servers; ++i) {
        targets.push_back(std::make_unique<Target>());
        const uint16_t port = ServerProcess::FreePort();
        const std::vector<std::string> arguments = {
            "--max-peers", MaxPeers(settings), "--connect-rate",
            "0",           "--quiet",          "--directory",
            directory,     "--public-address", "127.0.0.1:" + std::to_string(port)};
        const int cpu = settings.ServerCpu < 0 ? -1 : settings.ServerCpu + static_cast<int>(i);
        if (!Start(*targets.back(), LoadTarget::RoomService, arguments, port, cpu, settings,
                   settings.Threads, nextRoom)) {
            Stop(targets);
            return outcome;
        }
    }
    PrintHeader(true);
    for (size_t rooms : settings.Steps) {
        if (!Ramp(targets, rooms)) {
            break;
        }
        Window window = Measure(targets, settings, &redis);
        Reading all;
        bool held = window.Drops == 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            const Reading& reading = window.PerTarget[i];
            held = held && reading.Held(settings.P99LimitMicros);
            all.Stats.Add(reading.Stats);
            all.Cpu += reading.Cpu;
            if (servers > 1) {
                PrintRow("s" + std::to_string(i) + std::string(6 - std::to_string(i).size(), ' '),
                         rooms, reading, std::nullopt, window, settings);
            }
        }
        PrintRow("all    ", rooms * servers, all, std::nullopt, window, settings);
        std::fflush(stdout);
        if (!held) {
            break;
        }
        outcome.BestRoomsEach = rooms;
        outcome.DirectoryCpuAtBest = window.DirectoryCpu;
        outcome.GeneratorCoresAtBest = window.GeneratorCores;
    }
    Stop(targets);
    return outcome;
}

void RunClusters(const Settings& settings) {
    RedisProcess redis;
    if (!redis.Start()) {
        std::printf("redis-server did not start (scripts/install-deps.sh installs it)\n");
        return;
    }
    const std::string directory = "redis://127.0.0.1:" + std::to_string(redis.Port());
    const ProcessProbe redisProbe(redis.Pid());
    std::vector<ClusterOutcome> outcomes;
    uint32_t nextRoom = 0;
    for (size_t servers : settings.Cluster) {
        outcomes.push_back(RunCluster(servers, settings, directory, redisProbe, nextRoom));
    }
    std::printf("\n== summary (rooms of 4 at 20 Hz held with p99 < %.0f us and nothing lost)\n",
                settings.P99LimitMicros);
    std::printf("%8s %10s %10s %11s %8s %10s\n", "servers", "rooms each", "rooms all", "efficiency",
                "redis %", "gen cores");
    // Efficiency against the one-server run of this invocation, when it has one.
    std::optional<size_t> one;
    for (const ClusterOutcome& outcome : outcomes) {
        if (outcome.Servers == 1) {
            one = outcome.BestRoomsEach;
        }
    }
    for (const ClusterOutcome& outcome : outcomes) {
        const size_t all = outcome.BestRoomsEach * outcome.Servers;
        std::printf("%8zu %10zu %10zu ", outcome.Servers, outcome.BestRoomsEach, all);
        if (one && *one > 0) {
            std::printf("%11.2f", double(all) / double(outcome.Servers * *one));
        } else {
            std::printf("%11s", "-");
        }
        std::printf(" %8.2f %10.2f\n", 100.0 * outcome.DirectoryCpuAtBest,
                    outcome.GeneratorCoresAtBest);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"server_load: load benchmark of fourfold-server against a bare ENet forwarder"};
    Settings settings;
    cli.add_option("--steps", settings.Steps,
                   "Room counts of the ramp, per server (at most 1023: 4095 peers)")
        ->delimiter(',');
    cli.add_option("--seconds", settings.Seconds, "Measurement window of each step");
    cli.add_option("--warmup", settings.Warmup, "Settling time before each window");
    cli.add_option("--threads", settings.Threads, "Load generator threads per server")
        ->check(CLI::Range(1, 64));
    cli.add_option("--server-cpu", settings.ServerCpu,
                   "Pin the server to this CPU (a cluster's to this one and the next) and the "
                   "generator to the others it may run on (taskset) (-1: no pinning)");
    cli.add_option("--p99-limit", settings.P99LimitMicros,
                   "Relay latency p99, in microseconds, a step must stay under to hold")
        ->check(CLI::PositiveNumber);
    cli.add_option("--cluster", settings.Cluster,
                   "Server counts of clusters sharing one Redis directory, one run each "
                   "(e.g. 1,2,4,8); instead of the service and forwarder runs")
        ->delimiter(',')
        ->check(CLI::Range(1, 64));
    CLI11_PARSE(cli, argc, argv);
    for (size_t& rooms : settings.Steps) {
        rooms = std::min<size_t>(rooms, 1023);
    }
    std::signal(SIGPIPE, SIG_IGN);
    if (settings.ServerCpu >= 0) {
        size_t servers = settings.Cluster.empty()
                             ? 1
                             : *std::max_element(settings.Cluster.begin(), settings.Cluster.end());
        PinSelfAwayFrom(settings.ServerCpu, static_cast<int>(servers));
    }
    if (settings.Cluster.empty()) {
        RunSingle(settings);
    } else {
        RunClusters(settings);
    }
    return 0;
}
