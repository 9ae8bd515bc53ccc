#include "heroes/BotMoveLogic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "heroes/BotBody.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics2D.h"

namespace {

// Only layer 0 (ground, walls, obstacles) stops a bot's probes.
constexpr uint32_t ProbeLayerMask = 1u;
// Extra reach of the probes beyond one step's move.
constexpr float ProbeMargin = 1.5f;
constexpr float HardProbeMargin = 0.5f;
// Shorter vectors count as zero, which keeps the division in Normalized finite and gives callers
// an exact zero to test for.
constexpr float MinLength = 0.00001f;

void Stop(BotBody& body) {
    body.StopMove();
}

}  // namespace

bool BotProbe(Vector2 origin, Vector2 direction, float distance) {
    return Physics2D::RayHitsAny(origin, direction, distance, ProbeLayerMask);
}

BotMoveLogic::BotMoveLogic() : Speed(Random::Range(0.6f, 0.8f)) {}

void BotMoveLogic::Step(Vector3, BotBody&) {}

void BotMoveLogic::SetLevel(BotLevel level) {
    _level = level;
    if (level == BotLevel::Normal) {
        return;
    }
    Speed = level == BotLevel::Easy ? Speed * 0.75f : std::min(FullStick, Speed + 0.25f);
    ApplyLevel(level);
}

void BotMoveLogic::ApplyLevel(BotLevel) {}

Vector3 BotMoveLogic::Normalized(Vector3 v) {
    float length = v.Magnitude();
    return length > MinLength ? v * (1.0f / length) : Vector3::Zero();
}

Vector3 BotMoveLogic::DirectionTo(Vector3 from, Vector3 to) {
    return Normalized(to - from);
}

Scene& BotMoveLogic::SceneOf(BotBody& body) {
    return body.GetScene();
}

void BotMoveLogic::MoveToPoint(Vector3 currentPosition, Vector3 movePoint, BotBody& body) {
    const Vector3 c = currentPosition;
    if ((movePoint - c).Magnitude() == 0.0f) {
        Stop(body);
        return;
    }
    const Vector3 d = movePoint - c;
    bool jumped = false;
    auto jump = [&](const char* reason) {
        if (reason != nullptr) {
            Log::Info(reason);
        }
        body.Jump(1.0f);
        jumped = true;
    };

    Vector3 direction = d;
    if (OnlySideMoving) {
        if (d.y > 0.0f && d.y < JumpHeight) {
            bool aboveSlope =
                std::abs(d.x) < JumpLenghtX && std::abs(d.x) * (JumpHeight / JumpLenghtX) < d.y;
            if (aboveSlope || BotProbe(c.XY(), Vector2::Up(), JumpHeight)) {
                jump(nullptr);
            }
        }
        direction = {d.x, 0.0f, d.z};
    }

    const Vector3 m = Normalized(direction) * (Speed * Time::FixedDeltaTime());
    if (m.Magnitude() == 0.0f) {
        Stop(body);
        return;
    }
    const float probeLength = m.Magnitude() + ProbeMargin;
    if (!OnlySideMoving) {
        DetourMove(c, m, probeLength, body);
        return;
    }
    if (BotProbe(c.XY(), m.XY(), probeLength) && !jumped) {
        jump("Jump over something");
    }
    if (d.y >= 0.0f || std::abs(d.y) > std::abs(d.x)) {
        const Vector3 u = Normalized(m);
        const Vector2 ahead{c.x + 0.5f * u.x, c.y + 0.5f * u.y};
        if (!BotProbe(ahead, -Vector2::Up(), 1.0f) && !jumped) {
            jump("Jump cliff ahead");
        }
    }
    body.MovePhysics(m);
}

void BotMoveLogic::MoveVector(Vector3 currentPosition, Vector3 moveVector, BotBody& body) {
    if (moveVector.Magnitude() == 0.0f) {
        Stop(body);
        return;
    }
    Vector3 v = moveVector;
    if (OnlySideMoving) {
        if (v.y > 0.0f) {
            body.Jump(1.0f);
        }
        v = Normalized({v.x, 0.0f, v.z});
    }
    const Vector3 m = v * (Speed * Time::FixedDeltaTime());
    if (m.Magnitude() == 0.0f) {
        Stop(body);
        return;
    }
    // A hard bot looks only as far ahead as it needs to, so that it cuts close round corners
    // instead of turning away from a wall it would pass.
    const float margin = _level == BotLevel::Hard ? HardProbeMargin : ProbeMargin;
    DetourMove(currentPosition, m, m.Magnitude() + margin, body);
}

void BotMoveLogic::DetourMove(Vector3 currentPosition, Vector3 move, float probeLength,
                              BotBody& body) {
    const Vector2 origin = currentPosition.XY();
    if (!BotProbe(origin, move.XY(), probeLength)) {
        body.MovePhysics(move);
        return;
    }
    if (_level == BotLevel::Hard && OnlySideMoving) {
        // A hard side-view bot meets a ledge's end or an obstacle as a person does: it jumps
        // and keeps the stick towards its goal, so that it rises past the edge and onto the
        // top. The turned tries below would push it up or down in mid-air and hold it under
        // the edge.
        body.Jump(1.0f);
        body.MovePhysics(move);
        return;
    }
    // Every try starts here with the same length: the colliders around are found once.
    const NearbyColliders nearby = Physics2D::Nearby(origin, probeLength, ProbeLayerMask);
    if (_level == BotLevel::Hard) {
        // A hard bot slides along what blocks it, as a person holding the stick does: the
        // larger free part of the move first, at the move's full length.
        const float length = move.Magnitude();
        Vector2 parts[2] = {{move.x, 0.0f}, {0.0f, move.y}};
        if (std::abs(move.y) > std::abs(move.x)) {
            std::swap(parts[0], parts[1]);
        }
        for (const Vector2& part : parts) {
            const float partLength = part.Magnitude();
            if (partLength > MinLength && !nearby.RayHitsAny(part, probeLength)) {
                const Vector2 slide = part * (length / partLength);
                body.MovePhysics({slide.x, slide.y, 0.0f});
                return;
            }
        }
    }
    // The angle is 18·r in radians, so the ten tries scatter round the circle.
    for (int r = 1; r <= 10; ++r) {
        const float a = 18.0f * static_cast<float>(r);
        const Vector2 turned{move.x * std::cos(a) - move.y * std::sin(a),
                             move.x * std::sin(a) + move.y * std::cos(a)};
        if (!nearby.RayHitsAny(turned, probeLength)) {
            body.MovePhysics({turned.x, turned.y, 0.0f});
            return;
        }
    }
    Stop(body);
}
