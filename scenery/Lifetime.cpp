/*
 * Sums frame times into _lifetime; a value read from data becomes the starting age.
 */
#include "scenery/Lifetime.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Time.h"

void Lifetime::Update() {
    _lifetime += Time::DeltaTime();
}

void Lifetime::Fields(FieldVisitor& fields) {
    fields("_lifetime", _lifetime);
}
