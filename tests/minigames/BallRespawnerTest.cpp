#include <gtest/gtest.h>

#include <vector>

#include "minigames/BallRespawner.h"
#include "platform/net/client/Network.h"
#include "tests/minigames/SpawnerFixture.h"

namespace {

class BallRespawnerTest : public SpawnerFixture {
protected:
    static std::vector<GameObject*> Balls(App& app) {
        return app.GetScene().FindGameObjectsWithTag("GateBonus");
    }
};

// One ball is kept in play: the master makes it at the respawner `_delay` seconds after the
// last one went, and every client gets it.
TEST_F(BallRespawnerTest, ABallComesBackAfterTheDelayOnceTheLastOneIsGone) {
    Make<BallRespawner>("BallSpawn", 0, {{"_ballPrefabName", "FootballBall"}, {"_delay", 1.0}},
                        {2, 3, 0});
    _game.Sim().Run(0.8f);
    EXPECT_TRUE(Balls(*_master).empty()) << "not before the delay";
    _game.Sim().Run(0.5f);
    ASSERT_EQ(Balls(*_master).size(), 1u);
    EXPECT_NEAR(Balls(*_master)[0]->GetTransform().Position().x, 2.0f, 1e-3f);
    _game.Sim().Run(2.0f);
    EXPECT_EQ(Balls(*_master).size(), 1u) << "never a second ball";
    EXPECT_EQ(Balls(*_other).size(), 1u);

    OnMaster([&] { return Network::Destroy(*Balls(*_master)[0]); });
    _game.Sim().Run(0.5f);
    EXPECT_TRUE(Balls(*_master).empty());
    EXPECT_TRUE(Balls(*_other).empty());
    _game.Sim().Run(0.8f);
    EXPECT_EQ(Balls(*_master).size(), 1u);
    EXPECT_EQ(Balls(*_other).size(), 1u);
}

}  // namespace
