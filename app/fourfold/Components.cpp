#include "app/fourfold/Components.h"

// The single place where each module's registration function is called
// (RegisterPhysicsComponents(), RegisterUiComponents(), ...). A module that defines component
// classes adds its call here; the order does not matter.
void RegisterAllComponents() {}
