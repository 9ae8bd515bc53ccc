/*
 * Gives the loader tests two components whose fields cover numbers, vectors, template names,
 * references and lists, and records what Awake saw.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"

// Component classes that the loader tests' data names.
class TestCounter : public Component {
public:
    void Fields(FieldVisitor& f) override { f("_count", _count); }
    int _count = 0;
};

class TestMover : public Component {
public:
    void Awake() override {
        ++AwakeCount;
        // Copies taken here let a test prove that fields and references were filled in before
        // Awake.
        SpeedAtAwake = _speed;
        TargetAtAwake = _target.Get();
    }
    // These names are the keys used in the JSON files and in the expected errors, so renaming one
    // breaks both.
    void Fields(FieldVisitor& f) override {
        f("_speed", _speed);
        f("_direction", _direction);
        f("_spawn", _spawn);
        f("_target", _target);
        f("_counter", _counter);
        f("_anchor", _anchor);
        f("_waypoints", _waypoints);
    }

    static inline int AwakeCount = 0;
    int _speed = 0;
    Vector2 _direction;
    TemplateRef _spawn;
    Ref<GameObject> _target;
    Ref<TestCounter> _counter;
    Ref<Transform> _anchor;
    std::vector<Ref<GameObject>> _waypoints;
    int SpeedAtAwake = -1;
    GameObject* TargetAtAwake = nullptr;
};

// Called from many tests in one process, so registering the same name again has to work.
inline void RegisterTestComponents() {
    ComponentRegistry::Global().Register<TestCounter>("TestCounter");
    ComponentRegistry::Global().Register<TestMover>("TestMover");
}
