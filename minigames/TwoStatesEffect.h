#pragma once

#include "platform/engine/Ref.h"
#include "platform/services/FeedbackPlayer.h"

// The feedback effect of a two-state spawn point: playing it shows the `_warning` object for
// `_warningSeconds` (its fill, when set, grows to full size as the strike nears), then the
// `_strike` object for `_strikeSeconds`, then neither. The scene gives the warning object the
// tag that bots flee ("BotAvoidPoint") and the strike object a trigger tagged "Bomb", so the
// warning sends heroes away and the strike eliminates those inside it. Each client runs its
// own copy of the cycle from the moment the point's "SpawnAll" reaches it; the master's copy
// decides eliminations. A play while a cycle runs is ignored: the cycle goes on to its strike,
// so a point played ever more often strikes ever more often, each strike after a full warning.
class TwoStatesEffect : public FeedbackPlayer {
public:
    void Awake() override;
    void Update() override;
    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    void Play() override;

    // The states of one cycle, in order; Idle before the first play and after each strike.
    enum class State { Idle, Warning, Strike };
    State GetState() const { return _state; }

private:
    // Ends the warning and strikes.
    void Strike();
    // Ends the strike.
    void Calm();
    void Show(State state);

    Ref<GameObject> _warning;
    Ref<Transform> _warningFill;
    Ref<GameObject> _strike;
    float _warningSeconds = 1.0f;
    float _strikeSeconds = 0.3f;
    State _state = State::Idle;
    float _warningElapsed = 0.0f;
};
