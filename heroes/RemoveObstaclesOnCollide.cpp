/*
 * Matches the tag of whatever enters the trigger and hands obstacles and bombs to
 * SessionController for removal, leaving other objects alone.
 */
#include "heroes/RemoveObstaclesOnCollide.h"

#include "lobby/SessionController.h"
#include "platform/physics/Collider2D.h"

void RemoveObstaclesOnCollide::OnTriggerEnter2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    if (object.CompareTag("Obstacle") || object.CompareTag("Bomb") ||
        object.CompareTag("BombLocal")) {
        SessionController::RemoveObject(object);
    }
}
