/*
 * Writes its label from two callbacks only and looks the label up each time, so the text stands
 * unchanged between them; without a Text or a client the connection callback does nothing.
 */
#include "lobby/ConnectedRegionText.h"

#include <string>

#include "platform/device/Device.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/ui/Text.h"

void ConnectedRegionText::Start() {
    if (auto* label = GetComponent<Text>()) {
        label->SetText("-");
    }
}

void ConnectedRegionText::OnConnectedToMaster() {
    auto* label = GetComponent<Text>();
    NetworkClient* client = Network::Client();
    if (label == nullptr || client == nullptr) {
        return;
    }
    const NetworkSettings& settings = client->Settings();
    label->SetText("v." + std::string(Device::Version()) + " [" + settings.Host + ":" +
                   std::to_string(settings.Port) + "]");
}
