#pragma once

#include "platform/engine/Component.h"
#include "platform/net/client/NetworkCallbacks.h"

// The label on its own object that shows "-" until connected, then the game version and the
// server the client is connected to: "v.0.1.0 [127.0.0.1:27015]".
class ConnectedRegionText : public Component, public NetworkCallbacks {
public:
    void Start() override;
    void OnConnectedToMaster() override;
};
