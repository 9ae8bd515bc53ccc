#pragma once

#include <sys/types.h>

#include <cstdint>

// Readings of a process and of the machine's UDP counters, from /proc.
class ProcessProbe {
public:
    explicit ProcessProbe(pid_t pid) : _pid(pid) {}

    // CPU time (user + system) the process has used, in seconds.
    double CpuSeconds() const;
    // Resident memory, in KiB.
    uint64_t ResidentKiB() const;
    // Datagrams the kernel dropped for want of UDP receive buffer, machine-wide.
    static uint64_t UdpReceiveBufferErrors();
    // Pins the process, all its threads, to one CPU (the server gets a core of its own).
    bool PinToCpu(int cpu) const;

private:
    pid_t _pid;
};
