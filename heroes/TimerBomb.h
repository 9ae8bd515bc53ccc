#pragma once

#include "platform/engine/Component.h"

// A network-instantiated bomb that goes off `Timer` seconds after its creation, timed on the
// master client: when anything solid touches it at that moment, every hero among what touches
// it (trigger or not) is eliminated; in every case the bomb is then removed on every client.
class TimerBomb : public Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Master client: the blast.
    void BoomMaster();
    // Receiver of "BoomAll": removes this client's copy of the bomb; the master's removal takes
    // the bomb out of the room as well.
    void BoomAll();

    float Timer = 0.0f;

private:
    // Master client: the blast is still to come, in this many seconds of simulated time
    // (counted by physics steps, so a bomb lasts alike at any frame rate).
    bool _armed = false;
    float _timeLeft = 0.0f;
};
