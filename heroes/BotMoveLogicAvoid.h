#pragma once

#include <array>

#include "heroes/BotMoveLogic.h"

// Flees every threat (ThreatTags) within DistanceToAvoid, one unit
// vector away from each, all weighted alike (at the hard level
// each by 1 / distance); stands still with no threat near.
class BotMoveLogicAvoid : public BotMoveLogic {
public:
    // Draws DistanceToAvoid in [3, 6] (after Speed).
    BotMoveLogicAvoid();

    // Sums the flight vectors and moves along them with MoveVector.
    void Step(Vector3 currentPosition, BotBody& body) override;

    // The tags of what bots, and anything that plays like them, flee.
    static constexpr std::array<const char*, 3> ThreatTags{"Bomb", "BombLocal", "BotAvoidPoint"};

    // Threats farther than this are ignored.
    float DistanceToAvoid = 4.5f;

protected:
    // Easy bots start fleeing 1 unit nearer (hard ones weigh each threat by its nearness
    // instead, see Step).
    void ApplyLevel(BotLevel level) override;
};
