#pragma once

#include "platform/engine/FieldVisitor.h"

// A rectangle in world units that limits a follower's position.
struct AreaRect {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;

    // Declares the four bounds for scene data.
    void Fields(FieldVisitor& fields) {
        fields("minX", minX);
        fields("maxX", maxX);
        fields("minY", minY);
        fields("maxY", maxY);
    }
};
