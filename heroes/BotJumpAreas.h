#pragma once

#include <optional>
#include <vector>

#include "match/BotLevel.h"
#include "platform/engine/Ref.h"

class BotBody;
class Collider2D;

// The jump areas ("BotJumpArea" triggers) that a driven hero has entered. Entering one asks
// for a jump after the area's delay with the area's multiplier; while the hero still overlaps
// an area it entered, the jump is asked for again whenever none is waiting and the hero could
// jump, so that a hero that entered in the air, or lands in the area again, still jumps.
// Bots and the autopilot keep the same rule through this.
class BotJumpAreas {
public:
    // A jump to make: after Delay seconds, with Multiplier.
    struct Jump {
        float Multiplier = 1.0f;
        float Delay = 0.0f;
    };

    // On trigger contact with `other`: a "BotJumpArea" is remembered and its jump returned;
    // anything else gives nothing.
    std::optional<Jump> Enter(Collider2D& other, BotLevel level);
    // Every physics step: the jump of the first area entered that `own` (the hero's collider)
    // still overlaps, when no jump is waiting and `body` could jump; areas left or gone are
    // dropped.
    std::optional<Jump> Again(const Collider2D* own, const BotBody& body, BotLevel level);
    // A jump returned above has been made (its delay is over).
    void Made() { --_waiting; }

private:
    // The jump of `area`: its settings, a hard hero taking the earliest delay and an easy one
    // the latest; multiplier 1 and no delay without settings.
    Jump JumpOf(const Collider2D& area, BotLevel level);

    std::vector<Ref<Collider2D>> _areas;
    // Jumps returned and not yet made.
    int _waiting = 0;
};
