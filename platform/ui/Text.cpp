/*
 * Turns a label's text into sized runs for drawing and declares its fields for scene data.
 */
#include "platform/ui/Text.h"

#include "platform/engine/FieldVisitor.h"

std::vector<TextRun> Text::Runs() const {
    if (_plainText) {
        // Empty plain text gives no run, just as Parse drops empty runs.
        return _text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{_text, _fontSize}};
    }
    return RichText::Parse(_text, _fontSize);
}

void Text::Fields(FieldVisitor& fields) {
    Graphic::Fields(fields);
    fields("_text", _text);
    fields("_fontSize", _fontSize);
    fields("_alignment", _alignment);
    fields("_plainText", _plainText);
    fields("_outline", _outline);
}
