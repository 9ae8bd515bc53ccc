#pragma once

#include "platform/engine/Component.h"

// A spawn point whose visible work is a feedback effect set in the scene on the point's object
// or one of its children (a warning, then a strike). The master tells every client to play it.
class TwoStatesSpawnPoint : public Component {
public:
    void Bind(Operations& ops) override;

    // Master client: sends "SpawnAll" to every client, this one included.
    void Spawn();
    // Receiver of "SpawnAll": plays the first feedback effect on the object or its children.
    void SpawnAll();
};
