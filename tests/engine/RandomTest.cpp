/*
 * Draws from one generator with a fixed seed to check the bounds of its integer and float ranges,
 * then drives two apps with equal seeds side by side to show that the static draws use the
 * generator of the app in scope.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/App.h"
#include "platform/engine/Random.h"

TEST(RandomTest, RangesHaveTheirDocumentedBounds) {
    Random random(42);
    std::set<int> ints;
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        int v = random.NextInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);  // the upper bound is excluded
        ints.insert(v);
        float f = random.NextFloat(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
    // With 200000 uniform draws the chance that none falls below 1e-4 is about e^-20, so an even
    // spread comes this close to both ends.
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);
    EXPECT_EQ(random.NextInt(5, 5), 5);  // empty range: the lower bound
    EXPECT_EQ(random.NextFloat(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameSequenceAndAppsDrawFromTheirOwnGenerator) {
    App a(App::Options{"a", 9});
    App b(App::Options{"b", 9});
    std::vector<int> fromA;
    std::vector<int> fromB;
    for (int i = 0; i < 10; ++i) {
        {
            App::Scope scope(a);
            fromA.push_back(Random::Range(0, 1000));
        }
        // This scope lasts to the end of the pass, so Value and the float Range draw from b too.
        App::Scope scope(b);
        fromB.push_back(Random::Range(0, 1000));
        float chance = Random::Value();
        EXPECT_GE(chance, 0.0f);
        EXPECT_LE(chance, 1.0f);
        Random::Range(0.0f, 1.0f);
    }
    EXPECT_NE(fromA, std::vector<int>(10, fromA[0]));
    // b drew extra floats in between, so after the first draw the sequences part ways
    EXPECT_EQ(fromA[0], fromB[0]);
}
