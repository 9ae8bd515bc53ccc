#pragma once

class ComponentRegistry;

// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D under their class names.
void RegisterPhysicsComponents(ComponentRegistry& registry);
