#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/net/wire/Protocol.h"

// The messages a network client holds while a synchronised scene loads, so that everything the
// room sent after the load reaches the new scene, in order. Once a hold starts, later messages
// queue behind the held ones until all of them have run.
class SceneHold {
public:
    // Messages held at most; more are dropped with a logged line.
    static constexpr size_t MaxHeldMessages = 4096;

    // A scene load is pending: hold what arrives until Release.
    void Hold() { _holding = true; }
    // The scene has loaded: held messages may run.
    void Release() { _holding = false; }
    bool Holding() const { return _holding; }
    // Whether `message`s must wait: a load is pending or earlier messages still wait.
    bool MustWait() const { return _holding || !_held.empty(); }
    // Keeps a message for later (dropped, logged, past MaxHeldMessages).
    void Keep(protocol::Message message);
    // The oldest held message, once no load is pending; nullopt otherwise.
    std::optional<protocol::Message> Next();
    // Whether an Instantiated message for `viewId` is held.
    bool HoldsInstance(int viewId) const;
    // The scene that the last held SceneLoad names; nullopt where none is held.
    std::optional<std::string> LastSceneLoad() const;
    // Forgets every held message and any pending load (the connection ended).
    void Clear();

private:
    bool _holding = false;
    std::deque<protocol::Message> _held;
};
