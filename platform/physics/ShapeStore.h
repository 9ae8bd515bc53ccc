#pragma once

#include <box2d/box2d.h>

// Room for one collider shape of any kind, so that a shape built for one query or one fixture
// lives on the caller's stack.
struct ShapeStore {
    b2PolygonShape Polygon;
    b2CircleShape Circle;
};
