/*
 * Shows which room server the player will log in to and whether it answers. Start fills the box
 * and sends a first probe; from then on Update starts a new probe when the text has changed and
 * polls the open one until it answers or ends. The probe is a separate connection, so asking a
 * server leaves the game's own client alone. Only Apply touches that client, and it saves the
 * address once the switch has worked.
 */
#include "lobby/ServerField.h"

#include "platform/device/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Log.h"
#include "platform/net/client/Network.h"
#include "platform/net/client/NetworkClient.h"
#include "platform/net/client/RoomServers.h"
#include "platform/net/service/ServerAddress.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

void ServerField::Fields(FieldVisitor& fields) {
    fields("_serverInput", _serverInput);
    fields("_statusText", _statusText);
}

void ServerField::Start() {
    InputField* input = _serverInput.Get();
    RoomServers* servers = RoomServers::Of(GetApp());
    if (input == nullptr || servers == nullptr) {
        return;
    }
    // A server given on the command line wins over the remembered one.
    Preferences& preferences = Preferences::Of(GetApp());
    if (!servers->Current().empty()) {
        input->SetTextWithoutNotify(servers->Current());
    } else if (preferences.HasKey(ServerKey)) {
        input->SetTextWithoutNotify(preferences.GetString(ServerKey));
    }
    Probe(input->GetText());
}

void ServerField::Update() {
    const InputField* input = _serverInput.Get();
    // Waits until the box loses focus, so half-typed addresses are not probed. Probe records the
    // text in _probed before anything else, so each text is asked about once, even a malformed
    // one.
    if (input != nullptr && !input->IsFocused() && input->GetText() != _probed) {
        Probe(input->GetText());
    }
    if (!_probe) {
        return;
    }
    const std::string address = _probed;
    std::optional<DisconnectCause> ended;
    bool answered = false;
    ClientTransport::Events events;
    // The handlers only set local flags. _probe is reset after Poll returns, because resetting it
    // in a handler would destroy the transport while it is still running.
    events.Connected = [&answered] { answered = true; };
    events.Received = [](Channel, std::span<const uint8_t>) {};
    events.Disconnected = [&ended](DisconnectCause cause) { ended = cause; };
    _probe->Poll(events);
    if (answered) {
        SetStatus("Server " + address + " answers");
        _probe->Disconnect();
        _probe.reset();
    } else if (ended) {
        SetStatus(*ended == DisconnectCause::HostNameLookupFailed
                      ? "Server " + address + ": no such host"
                      : "Server " + address + " does not answer");
        _probe.reset();
    }
}

bool ServerField::Apply(std::string& why) {
    InputField* input = _serverInput.Get();
    RoomServers* servers = RoomServers::Of(GetApp());
    NetworkClient* client = Network::Client();
    if (input == nullptr || servers == nullptr || client == nullptr) {
        return true;  // nothing to choose: the client keeps the service it was set up with
    }
    // On failure the saved address stays as it was, and the caller gets the reason in why.
    if (!servers->Use(*client, input->GetText(), why)) {
        return false;
    }
    Preferences& preferences = Preferences::Of(GetApp());
    preferences.SetString(ServerKey, servers->Current());
    preferences.Save();
    return true;
}

void ServerField::Probe(const std::string& address) {
    _probed = address;
    // Drops the earlier connection first, so a late answer from the old address can't be reported
    // under the new one.
    _probe.reset();
    RoomServers* servers = RoomServers::Of(GetApp());
    const auto parsed = ServerAddress::ParseRoomServer(address);
    // Comes before the check on parsed, so a box of spaces or tabs gets the bots message and not
    // the format hint.
    if (address.find_first_not_of(" \t") == std::string::npos) {
        SetStatus("No server: play with bots on this machine");
    } else if (!parsed) {
        SetStatus("Write the server as HOST or HOST:PORT");
    } else if (servers != nullptr) {
        SetStatus("Asking " + address + "...");
        _probe = servers->MakeRemote();
        _probe->Connect(parsed->Host, parsed->Port);
    }
}

void ServerField::SetStatus(const std::string& status) {
    if (Text* label = _statusText.Get()) {
        label->SetText(status);
    }
}
