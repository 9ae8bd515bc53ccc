#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

class Input;

// A one-line text input. Pressing the pointer on an operable field focuses it (UiEvents);
// while focused it takes typed text, Backspace deletes the last character, and Return, Escape,
// a press elsewhere or losing operability ends the edit, which fires OnEndEdit. The character
// limit (0: none) counts UTF-8 characters and applies to typing and to SetText. Its optional
// `_textComponent` label shows the text as plain text.
class InputField : public Selectable {
public:
    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the limit); fires OnValueChanged when it changes.
    void SetText(std::string text);
    // Sets the text likewise, without firing OnValueChanged.
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return _characterLimit; }
    // Sets the limit (negative reads as none) and cuts the text to it quietly.
    void SetCharacterLimit(int limit);
    bool IsFocused() const { return _focused; }
    UiEvent<std::string>& OnValueChanged() { return _onValueChanged; }
    UiEvent<std::string>& OnEndEdit() { return _onEndEdit; }
    // Sets the label that shows the text (nullptr: none).
    void SetTextComponent(Text* label);
    // The label that shows the text, or nullptr.
    Text* TextComponent() const { return _textComponent.Get(); }

    // Starts editing, when operable.
    void Focus();
    // Ends editing and fires OnEndEdit, when focused.
    void EndEdit();
    // Applies this frame's typing from `input`; UiEvents calls it while the field is focused.
    void ProcessTyping(const Input& input);

    void Awake() override;
    void OnDisable() override;
    void Fields(FieldVisitor& fields) override;

private:
    void ShowText();

    std::string _text;
    int _characterLimit = 0;
    bool _focused = false;
    Ref<Text> _textComponent;
    UiEvent<std::string> _onValueChanged;
    UiEvent<std::string> _onEndEdit;
};
