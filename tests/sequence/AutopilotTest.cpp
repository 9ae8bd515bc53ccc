#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/fourfold/Autopilot.h"
#include "platform/engine/App.h"
#include "tests/sequence/SequenceFixture.h"

namespace {

// An autopilot that ends before its app leaves nothing behind that a later scene load touches
// (the sanitizer build reports a touch of the freed autopilot).
TEST(AutopilotTest, AnAppOutlivesItsAutopilot) {
    MatchFixture match;
    App& ann = match.AddPlayer("Ann");
    auto pilot = std::make_unique<Autopilot>(ann);
    pilot->Tick(0.02f);
    pilot.reset();
    match.CreateRoom(ann);
    const std::string before = MatchFixture::SceneOf(ann);
    match.StartMatch(ann);
    EXPECT_TRUE(match.RunUntil([&] { return MatchFixture::SceneOf(ann) != before; }));
}

}  // namespace
