/*
 * Edits a UTF-8 string and mirrors it in an optional label. Text changes pass through
 * SetTextWithoutNotify, which cuts to the limit and refreshes the label; SetText adds the change
 * event. ProcessTyping acts only between Focus and the end of the edit.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/input/Input.h"

namespace {

bool IsContinuation(char c) {
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so the top two bits tell them from
    // the first byte of a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the first `limit` UTF-8 characters of `text` (all of it when shorter).
size_t PrefixBytes(std::string_view text, size_t limit) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only first bytes are counted, so a cut never splits a character. For "aéb" and limit 2,
        // é fills bytes 1 and 2 and the result is 3.
        if (!IsContinuation(text[i]) && characters++ == limit) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

void InputField::SetText(std::string text) {
    std::string previous = _text;
    SetTextWithoutNotify(std::move(text));
    // Comparing after the cut means that typing into a full field fires nothing.
    if (_text != previous) {
        _onValueChanged.Invoke(_text);
    }
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (_characterLimit > 0) {
        text.resize(PrefixBytes(text, static_cast<size_t>(_characterLimit)));
    }
    _text = std::move(text);
    ShowText();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit > 0 ? limit : 0;
    SetTextWithoutNotify(_text);
}

void InputField::Focus() {
    if (Operable()) {
        _focused = true;
    }
}

void InputField::EndEdit() {
    if (!_focused) {
        return;
    }
    // Focus is cleared before the event, so a handler that ends the edit again or disables the
    // field does not fire it twice.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::ProcessTyping(const Input& input) {
    if (!_focused) {
        return;
    }
    if (!Operable()) {
        EndEdit();
        return;
    }
    std::string text = _text + input.TypedText();
    if (input.KeyDown(KeyCode::Backspace) && !text.empty()) {
        size_t last = text.size() - 1;
        // Steps back to the character's first byte, so Backspace removes all of its bytes.
        while (last > 0 && IsContinuation(text[last])) {
            --last;
        }
        text.resize(last);
    }
    SetText(std::move(text));
    // Checked after SetText, so OnEndEdit carries this frame's typing.
    if (input.KeyDown(KeyCode::Return) || input.KeyDown(KeyCode::Escape)) {
        EndEdit();
    }
}

void InputField::SetTextComponent(Text* label) {
    _textComponent.Set(label);
    ShowText();
}

void InputField::ShowText() {
    if (Text* label = _textComponent.Get()) {
        label->SetPlainText(true);
        label->SetText(_text);
    }
}

void InputField::Awake() {
    // Also cuts the loaded text to the limit and puts it in the label.
    SetCharacterLimit(_characterLimit);
}

void InputField::OnDisable() {
    EndEdit();
}

void InputField::Fields(FieldVisitor& fields) {
    Selectable::Fields(fields);
    fields("_text", _text);
    fields("_characterLimit", _characterLimit);
    fields("_textComponent", _textComponent);
    fields("_onValueChanged", _onValueChanged.Calls());
    fields("_onEndEdit", _onEndEdit.Calls());
}
