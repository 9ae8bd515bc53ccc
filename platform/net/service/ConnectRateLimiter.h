#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// Decides whether a connect attempt from a source address may proceed: each address has a
// bucket of `burst` attempts that refills at `perSecond`. Attempts over it are refused before
// they cost a peer slot. The table of addresses is bounded: past `maxAddresses`, idle addresses
// are forgotten and, if none is idle, unknown addresses are refused until some are.
class ConnectRateLimiter {
public:
    enum class Verdict : uint8_t {
        Allowed,
        Refused,       // the first refusal since this address was last allowed
        RefusedAgain,  // refused again; not worth another log line
    };

    // perSecond 0 turns the limit off.
    ConnectRateLimiter(uint32_t perSecond, uint32_t burst, size_t maxAddresses = 65536);

    // Counts one connect attempt from `address` (any stable key, e.g. an IPv4 host) at `nowMs`.
    Verdict Check(uint32_t address, uint64_t nowMs);

    // Changes the rate and burst from the next check on; what each address has used so far
    // still counts.
    void SetRate(uint32_t perSecond, uint32_t burst);

    // Addresses currently remembered.
    size_t TrackedAddresses() const { return _buckets.size(); }

private:
    struct Bucket {
        double Tokens = 0.0;
        uint64_t LastMs = 0;
        bool Refusing = false;
    };

    void Refill(Bucket& bucket, uint64_t nowMs) const;
    void ForgetIdle(uint64_t nowMs);

    uint32_t _perSecond;
    uint32_t _burst;
    size_t _maxAddresses;
    std::unordered_map<uint32_t, Bucket> _buckets;
};
