#pragma once

#include <array>
#include <cstdint>

// Relay latencies and delivery counts of one measurement window.
struct LoadStats {
    static constexpr uint32_t BucketMicros = 10;
    static constexpr size_t BucketCount = 20000;  // up to 200 ms; later lands in the last

    uint64_t BodySent = 0;  // body syncs sent in the window; each should reach 3 others
    uint64_t BodyReceived = 0;
    uint64_t RpcSent = 0;
    uint64_t RpcReceived = 0;
    std::array<uint64_t, BucketCount> Buckets{};

    void Record(uint64_t micros) {
        size_t bucket = micros / BucketMicros;
        ++Buckets[bucket < BucketCount ? bucket : BucketCount - 1];
    }

    void Add(const LoadStats& other) {
        BodySent += other.BodySent;
        BodyReceived += other.BodyReceived;
        RpcSent += other.RpcSent;
        RpcReceived += other.RpcReceived;
        for (size_t i = 0; i < BucketCount; ++i) {
            Buckets[i] += other.Buckets[i];
        }
    }

    uint64_t Samples() const {
        uint64_t total = 0;
        for (uint64_t count : Buckets) {
            total += count;
        }
        return total;
    }

    // Upper bound of the bucket holding the q-quantile, in microseconds.
    double Quantile(double q) const {
        uint64_t total = Samples();
        if (total == 0) {
            return 0.0;
        }
        uint64_t rank = static_cast<uint64_t>(q * static_cast<double>(total - 1)) + 1;
        uint64_t seen = 0;
        for (size_t i = 0; i < BucketCount; ++i) {
            seen += Buckets[i];
            if (seen >= rank) {
                return static_cast<double>((i + 1) * BucketMicros);
            }
        }
        return static_cast<double>(BucketCount * BucketMicros);
    }
};
