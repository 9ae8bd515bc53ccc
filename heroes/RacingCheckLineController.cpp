/*
 * Feeds lap progress on the master: the touching object's tracker receives this line's index and
 * decides whether it counts.
 */
#include "heroes/RacingCheckLineController.h"

#include "heroes/RacingPlayerTracker.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/net/client/Network.h"
#include "platform/physics/Collider2D.h"

void RacingCheckLineController::OnTriggerEnter2D(Collider2D& other) {
    if (!Network::IsMasterClient()) {
        return;
    }
    GameObject& object = other.GetGameObject();
    auto* tracker = object.GetComponent<RacingPlayerTracker>();
    if (tracker == nullptr) {
        // Added at the first check line touched, so a hero template needs none; the finish line
        // ignores heroes without a tracker.
        tracker = &object.AddComponent<RacingPlayerTracker>();
    }
    tracker->TryToSetCheckIndex(_index);
}

void RacingCheckLineController::Fields(FieldVisitor& fields) {
    fields("_index", _index);
}
