#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/wire/Transport.h"

class InputField;
class Text;

// The server box of the login panel: the room server to log in to, as HOST[:PORT], remembered
// on the device; empty means the game's own in-process service (bots only). Before login it
// asks the typed server whether it answers, with a connection of its own, and says so on its
// status label.
class ServerField : public Component {
public:
    // The local preferences key of the last server address that a login used.
    static constexpr const char* ServerKey = "server";

    void Fields(FieldVisitor& fields) override;
    void Start() override;
    void Update() override;

    // Points the network client at the typed server (or the in-process service) and remembers
    // the address; false, with the reason in `why`, when the address cannot be used.
    bool Apply(std::string& why);

private:
    // Starts asking `address` whether it answers (nothing to ask for "" or a malformed one).
    void Probe(const std::string& address);
    void SetStatus(const std::string& status);

    Ref<InputField> _serverInput;
    Ref<Text> _statusText;
    // The text last probed, and the probe's own connection while it waits for an answer.
    std::string _probed;
    std::unique_ptr<ClientTransport> _probe;
};
