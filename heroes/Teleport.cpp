/*
 * Acts only on a tagged player object that this client owns and that has a body, so each hero is
 * moved by its owner alone.
 */
#include "heroes/Teleport.h"

#include "heroes/PlayersSpawner.h"
#include "platform/engine/Scene.h"
#include "platform/net/client/NetworkIdentity.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void Teleport::OnTriggerEnter2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    auto* identity = object.GetComponent<NetworkIdentity>();
    Rigidbody2D* body = other.AttachedRigidbody();
    if (!object.CompareTag("Player") || identity == nullptr || !identity->IsMine() ||
        body == nullptr) {
        return;
    }
    auto* spawner = GetScene().FindObjectOfType<PlayersSpawner>();
    if (spawner == nullptr) {
        return;
    }
    const Vector3 home = spawner->GetLocalHeroSavedPosition();
    body->SetPosition({home.x, home.y});
    // Without this the hero would arrive still carrying the speed it entered with, such as that of
    // a fall.
    body->SetVelocity(Vector2::Zero());
}
