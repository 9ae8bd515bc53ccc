/*
 * Scales each step by the frame time, so the speed does not depend on frame rate.
 */
#include "scenery/MoveForward.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"

void MoveForward::Update() {
    GetTransform().Translate(Vector3(GetTransform().Up() * (_speed * Time::DeltaTime())));
}

void MoveForward::Fields(FieldVisitor& fields) {
    fields("_speed", _speed);
}
