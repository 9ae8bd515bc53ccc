/*
 * Keeps a tree of transforms whose world values are derived lazily from the local ones. Local
 * setters store a value and call Touch, which takes a new version stamp and invalidates the cached
 * world values below it; the next read recomputes them, parents first. World-space setters convert
 * into the parent's space and then use the local setters.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

Vector2 Rotate(Vector2 v, float degrees) {
    float c = std::cos(degrees * DegToRad);
    float s = std::sin(degrees * DegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    Touch();
}

void Transform::SetPosition(Vector3 position) {
    if (_parent == nullptr) {
        SetLocalPosition(position);
        return;
    }
    Vector2 xy = _parent->InverseTransformPoint(position.XY());
    SetLocalPosition({xy.x, xy.y, position.z - _parent->Position().z});
}

void Transform::SetRotation(float degrees) {
    SetLocalRotation(_parent == nullptr ? degrees : degrees - _parent->Rotation());
}

void Transform::ComputeWorld() const {
    if (_parent == nullptr) {
        _world = {_localPosition, _localRotation, _localScale, _version};
    } else {
        _parent->UpdateWorld();
        const World& p = _parent->_world;
        // Scale applies before rotation, then the parent's position is added. With a parent at
        // (10, 0), rotated 90 degrees and scaled by 2, local (1, 0) becomes (2, 0), then (0, 2),
        // and ends at (10, 2).
        const Vector2 scaled{_localPosition.x * p.Scale.x, _localPosition.y * p.Scale.y};
        const Vector2 xy = p.Position.XY() + Rotate(scaled, p.Rotation);
        _world.Position = {xy.x, xy.y, p.Position.z + _localPosition.z};
        _world.Rotation = p.Rotation + _localRotation;
        _world.Scale = {p.Scale.x * _localScale.x, p.Scale.y * _localScale.y,
                        p.Scale.z * _localScale.z};
        _world.Version = std::max(_version, p.Version);
    }
    _worldValid = true;
}

void Transform::InvalidateWorld() {
    // Computing a child validates its parent first, so below an invalid transform everything is
    // already invalid and the walk can stop.
    if (!_worldValid) {
        return;
    }
    _worldValid = false;
    for (Transform* child : _children) {
        child->InvalidateWorld();
    }
}

Vector2 Transform::Right() const {
    return Rotate({1.0f, 0.0f}, Rotation());
}

Vector2 Transform::Up() const {
    return Rotate({0.0f, 1.0f}, Rotation());
}

Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector3 scale = LossyScale();
    Vector2 scaled{local.x * scale.x, local.y * scale.y};
    return Position().XY() + Rotate(scaled, Rotation());
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Vector3 scale = LossyScale();
    Vector2 unrotated = Rotate(world - Position().XY(), -Rotation());
    // Undoes TransformPoint in reverse order. An axis with zero scale cannot be inverted and gives
    // 0 instead of dividing by zero.
    return {scale.x != 0.0f ? unrotated.x / scale.x : 0.0f,
            scale.y != 0.0f ? unrotated.y / scale.y : 0.0f};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    for (Transform* p = parent; p != nullptr; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: \"{}\" cannot become a child of its own descendant",
                       _owner->Name());
            return;
        }
    }
    // World values and activity must be read before the link changes, since both depend on the old
    // parent. Scale is not saved: the local scale stays, so the world scale may change.
    Vector3 worldPosition = Position();
    float worldRotation = Rotation();
    bool wasActive = _owner->ActiveInHierarchy();
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    }
    _parent = parent;
    InvalidateWorld();
    _owner->ForgetActivity();
    if (_parent != nullptr) {
        _parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    // Needed even when no setter ran above: the new parent's chain may carry older stamps, and a
    // fresh one keeps Version growing.
    Touch();
    _owner->RefreshActivation(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            // Among children of the same name the first live one wins, and a dead end further down
            // does not come back to try another.
            if (child->_owner->Name() == part && !child->_owner->IsDestroyed()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        // Without a slash the rest becomes empty and the loop ends. An empty path never enters it
        // and returns this transform.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

std::string Transform::Path() const {
    return _parent == nullptr ? _owner->Name() : _parent->Path() + "/" + _owner->Name();
}

void Transform::Touch() {
    // One process-wide stamp: the newest stamp up the chain changes whenever any link changes.
    static uint64_t stamp = 0;
    _version = ++stamp;
    InvalidateWorld();
}
