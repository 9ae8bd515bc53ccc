/*
 * Keeps a token bucket per address, refilled lazily from the time passed whenever it is looked at,
 * so no timer is needed. Check spends one token per allowed attempt and sweeps out full buckets
 * only when the table has reached its limit.
 */
#include "platform/net/service/ConnectRateLimiter.h"

#include <algorithm>

// A burst of 0 becomes 1, as a bucket that cannot hold one whole token would never allow anything.
ConnectRateLimiter::ConnectRateLimiter(uint32_t perSecond, uint32_t burst, size_t maxAddresses)
    : _perSecond(perSecond), _burst(std::max<uint32_t>(burst, 1)), _maxAddresses(maxAddresses) {}

void ConnectRateLimiter::SetRate(uint32_t perSecond, uint32_t burst) {
    _perSecond = perSecond;
    _burst = std::max<uint32_t>(burst, 1);
}

void ConnectRateLimiter::Refill(Bucket& bucket, uint64_t nowMs) const {
    // A clock that stands still or steps back adds nothing; the unsigned difference would
    // otherwise wrap to a huge gain.
    if (nowMs > bucket.LastMs) {
        // At 5 per second, 300 ms bring 1.5 tokens; the fraction is kept for later.
        double gained = static_cast<double>(nowMs - bucket.LastMs) * _perSecond / 1000.0;
        bucket.Tokens = std::min<double>(_burst, bucket.Tokens + gained);
        bucket.LastMs = nowMs;
    }
}

void ConnectRateLimiter::ForgetIdle(uint64_t nowMs) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        Refill(it->second, nowMs);
        // A full bucket acts just like a new one, so forgetting it gives the address no extra
        // attempts.
        if (it->second.Tokens >= _burst) {
            it = _buckets.erase(it);
        } else {
            ++it;
        }
    }
}

ConnectRateLimiter::Verdict ConnectRateLimiter::Check(uint32_t address, uint64_t nowMs) {
    if (_perSecond == 0) {
        return Verdict::Allowed;
    }
    auto it = _buckets.find(address);
    if (it == _buckets.end()) {
        if (_buckets.size() >= _maxAddresses) {
            ForgetIdle(nowMs);
            if (_buckets.size() >= _maxAddresses) {
                // No bucket is made for this address, so the refusal cannot be marked as a first
                // one.
                return Verdict::RefusedAgain;
            }
        }
        // With a burst of 3, three attempts at the same moment pass, the fourth is Refused and the
        // fifth RefusedAgain.
        it = _buckets.emplace(address, Bucket{static_cast<double>(_burst), nowMs, false}).first;
    }
    Bucket& bucket = it->second;
    Refill(bucket, nowMs);
    if (bucket.Tokens >= 1.0) {
        bucket.Tokens -= 1.0;
        bucket.Refusing = false;
        return Verdict::Allowed;
    }
    if (bucket.Refusing) {
        return Verdict::RefusedAgain;
    }
    bucket.Refusing = true;
    return Verdict::Refused;
}
