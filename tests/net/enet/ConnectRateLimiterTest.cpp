#include "platform/net/service/ConnectRateLimiter.h"

#include <gtest/gtest.h>

using Verdict = ConnectRateLimiter::Verdict;

TEST(ConnectRateLimiter, BurstThenRefusedUntilRefilled) {
    ConnectRateLimiter limiter(2, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(limiter.Check(1, 1000), Verdict::Allowed) << i;
    }
    EXPECT_EQ(limiter.Check(1, 1000), Verdict::Refused);
    EXPECT_EQ(limiter.Check(1, 1100), Verdict::RefusedAgain);
    EXPECT_EQ(limiter.Check(2, 1100), Verdict::Allowed) << "other addresses are not affected";
    // Two per second: one attempt back after half a second, and only one.
    EXPECT_EQ(limiter.Check(1, 1500), Verdict::Allowed);
    EXPECT_EQ(limiter.Check(1, 1500), Verdict::Refused);
}

TEST(ConnectRateLimiter, ZeroRateAllowsEverything) {
    ConnectRateLimiter limiter(0, 1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(limiter.Check(1, 0), Verdict::Allowed);
    }
}

TEST(ConnectRateLimiter, TableOfAddressesStaysBounded) {
    ConnectRateLimiter limiter(1, 2, 4);
    for (uint32_t address = 0; address < 4; ++address) {
        EXPECT_EQ(limiter.Check(address, 0), Verdict::Allowed);
    }
    // All four are still refilling: a fifth address is refused rather than remembered.
    EXPECT_EQ(limiter.Check(99, 0), Verdict::RefusedAgain);
    EXPECT_EQ(limiter.TrackedAddresses(), 4u);
    // Once they are idle (full again) they are forgotten and the newcomer gets in.
    EXPECT_EQ(limiter.Check(99, 10000), Verdict::Allowed);
    EXPECT_EQ(limiter.TrackedAddresses(), 1u);
}
