/*
 * Reads Linux's /proc text files afresh on each call, so a probe holds nothing but the process id
 * and keeps no earlier reading. The CPU, memory and UDP readings come back as 0 when the file or
 * the field sought is absent. Pinning walks the process's task directory and sets the affinity
 * thread by thread.
 */
#include "bench/server/ProcessProbe.h"

#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

double ProcessProbe::CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the parenthesised command name: state is field 3, utime 14, stime 15.
    size_t close = text.rfind(')');
    // No parenthesis means no stat line was read, as when the process has gone.
    if (close == std::string::npos) {
        return 0.0;
    }
    // The command name may itself hold spaces and parentheses, so counting starts after the last
    // ")". Skipping that and the space makes the first word field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    uint64_t user = 0;
    uint64_t system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stoull(field);
        } else if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    // Both counts are in clock ticks: at 100 ticks a second, 250 user and 50 system ticks give 3.0
    // seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

uint64_t ProcessProbe::ResidentKiB() const {
    std::ifstream in("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // stoull skips the padding before the number and stops at the unit after it.
            return std::stoull(line.substr(6));
        }
    }
    return 0;
}

uint64_t ProcessProbe::UdpReceiveBufferErrors() {
    std::ifstream in("/proc/net/snmp");
    std::string line;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        // The colon keeps "UdpLite:" lines out.
        if (line.rfind("Udp:", 0) != 0) {
            continue;
        }
        std::istringstream words(line.substr(4));
        std::vector<std::string> items{std::istream_iterator<std::string>(words), {}};
        if (names.empty()) {
            names = items;  // the header line comes first
            continue;
        }
        // Names and values pair up by position, so the column may move between kernels.
        for (size_t i = 0; i < names.size() && i < items.size(); ++i) {
            if (names[i] == "RcvbufErrors") {
                return std::stoull(items[i]);
            }
        }
    }
    return 0;
}

bool ProcessProbe::PinToCpu(int cpu) const {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // Every thread: an affinity set on the process id binds only its main thread, and a
    // server's worker threads (the directory's) started before it would run anywhere.
    std::error_code error;
    bool pinned = false;
    // With the error code, a missing task directory gives an empty loop instead of an exception,
    // and the result stays false.
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(_pid) + "/task", error)) {
        const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
        if (sched_setaffinity(thread, sizeof set, &set) != 0) {
            return false;
        }
        pinned = true;
    }
    return pinned;
}
