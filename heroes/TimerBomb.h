#pragma once

#include "platform/engine/Component.h"

// A network-instantiated bomb that goes off `Timer` seconds after its creation, timed on the
// master client: when anything solid touches it at that moment, every hero among what touches
// it (trigger or not) is eliminated; in every case the bomb is then removed on every client.
class TimerBomb : public Component {
public:
    void Start() override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Master client: the blast.
    void BoomMaster();
    // Receiver of "BoomAll": removes this client's copy of the bomb; the master's removal takes
    // the bomb out of the room as well.
    void BoomAll();

    float Timer = 0.0f;
};
