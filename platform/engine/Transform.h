#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

class GameObject;

// Position, z rotation (degrees) and scale of a GameObject, relative to its parent. World values
// are derived through the parent chain when first read after a change, and kept until this
// transform or a parent changes. Every GameObject has exactly one.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    // World position (z is kept as the local z plus the parents' z).
    Vector3 Position() const {
        UpdateWorld();
        return _world.Position;
    }
    void SetPosition(Vector3 position);
    // World z rotation in degrees.
    float Rotation() const {
        UpdateWorld();
        return _world.Rotation;
    }
    void SetRotation(float degrees);
    // World scale, the product of the scales up the chain.
    Vector3 LossyScale() const {
        UpdateWorld();
        return _world.Scale;
    }
    // Moves by `delta` in world space.
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

    // The x axis (right) and y axis (up) of the transform in world space.
    Vector2 Right() const;
    Vector2 Up() const;
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;

    Transform* Parent() const { return _parent; }
    // Re-parents; with `worldPositionStays` the world position and rotation are kept. A parent
    // that would make a cycle is refused with a logged error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    // The descendant at a path of child names ("Results/Leaderboard"), or nullptr.
    Transform* Find(std::string_view path) const;
    // The slash-separated names from the root down to this transform.
    std::string Path() const;

    // Changes (grows) on every change of this transform or a parent's; physics uses it to
    // notice moves made by code.
    uint64_t Version() const {
        UpdateWorld();
        return _world.Version;
    }

private:
    friend class GameObject;
    friend class Scene;
    void Touch();
    // The world values of this transform and, first, of its parents. A transform's world values
    // are valid only while its parent's are, so a change that finds them invalid stops there.
    void UpdateWorld() const {
        if (!_worldValid) {
            ComputeWorld();
        }
    }
    void ComputeWorld() const;
    void InvalidateWorld();

    struct World {
        Vector3 Position;
        float Rotation = 0.0f;
        Vector3 Scale;
        uint64_t Version = 0;  // the newest version up the chain
    };

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    float _localRotation = 0.0f;
    Vector3 _localScale = Vector3::One();
    uint64_t _version = 0;
    mutable World _world;
    mutable bool _worldValid = false;
};
