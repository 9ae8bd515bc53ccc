#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkCallbacks.h"

class Button;
class InputField;
class Text;

// The login panel: checks the typed nickname, remembers it on the device and connects. It
// restores its controls on every disconnect, so it sits on an object that stays active while
// other panels show.
class LoginMenu : public Component, public NetworkCallbacks {
public:
    // The local preferences key of the last nickname that passed the checks.
    static constexpr const char* SavedNicknameKey = "saved-nickname";
    // The longest nickname, in characters.
    static constexpr size_t MaxNicknameLength = 16;

    // What the checks say of a nickname.
    enum class Verdict { Empty, TooLong, BadWords, Accepted };
    // Checks `nickname`: empty (length 0; blanks count as text), over MaxNicknameLength
    // characters, refused by the profanity filter, or accepted. The text is not trimmed.
    static Verdict Check(std::string_view nickname);

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;
    void Start() override;
    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;

    // Bound to the login button: checks the nickname, stores it and connects.
    void LoginClicked();

private:
    void SetControlsEnabled(bool enabled, const char* label);

    Ref<InputField> _nicknameInput;
    Ref<Button> _loginButton;
    Ref<Text> _loginButtonText;
};
